// A console file that includes a header of the batch table mode: the layering check's own
// test expects it to be named.
#include "batch_run.h"
