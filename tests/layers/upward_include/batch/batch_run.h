// A header of the batch table mode, for the layering check's own test.
#pragma once
