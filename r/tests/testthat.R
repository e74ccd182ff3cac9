library(testthat)
library(penmanpet)

test_check("penmanpet")
