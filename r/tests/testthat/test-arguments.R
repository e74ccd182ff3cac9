# The R side: recycling, data frames as the table mode reads a header, NA, the type checks.

test_that("vectors recycle as R's arithmetic does, a length 1 value standing for every row", {
  got <- pet_dewpoint(Qs = c(10, 20), Ta = 25, Td = c(15, 15, 12, 12), vp = 150, p = 1000)
  expect_equal(nrow(got), 4)
  one_by_one <- do.call(rbind, lapply(1:4, function(i)
    pet_dewpoint(c(10, 20)[(i - 1) %% 2 + 1], 25, c(15, 15, 12, 12)[i], 150, 1000)))
  expect_identical(got, one_by_one)
  expect_warning(got <- pet_wetbulb(1:3, 25, 18, c(150, 100), 1000), "length of vp \\(2\\) does not divide")
  expect_equal(nrow(got), 3)
  expect_equal(nrow(pet_dewpoint(numeric(0), 25, 15, 150, 1000)), 0)
})

test_that("the printed example days come out with the dialogue's digits", {
  dew <- pet_dewpoint(20, 25, 15, 150, 1000)
  expect_identical(pet_number_text(unlist(dew[1, 1:8]), "table"),
                   c(Qn = "5.942238", delta_ratio = ".7408664", gamma_ratio = ".2591336", es_Ta = "31.66431",
                     e = "17.06659", Ea = "9.047678", E = "6.746962", PET = "4.722873"))
  wet <- pet_wetbulb(5, 2, -1, 100, 1010)
  expect_identical(pet_number_text(wet$Qn), " 5.529315E-2 ")
  expect_identical(pet_number_text(wet$PET), " .78124 ")
  expect_identical(as.character(pet_wetbulb(20, 25, 70, 150, 1000)$outcome), "out_of_range")
})

test_that("a data frame's columns are found in any order and case, blanks around the names ignored", {
  days <- data.frame(station = c("a", "b"), ` P ` = 1000, VP = 150, td = c(15, 12), ta = 25, QS = 20,
                     check.names = FALSE)
  got <- pet_dewpoint(days)
  expect_identical(names(got), c(names(days), "Qn", "delta_ratio", "gamma_ratio", "es_Ta", "e", "Ea", "E", "PET",
                                 "error", "reason", "outcome", "code", "location"))
  expect_identical(got$station, days$station)
  expect_identical(got[, -(1:6)], pet_dewpoint(20, 25, c(15, 12), 150, 1000))
})

test_that("a data frame without a column, with one twice or with a result's name is an error that says so", {
  days <- data.frame(Qs = 20, Ta = 25, Td = 15, vp = 150, p = 1000)
  expect_error(pet_wetbulb(days), paste("lacks the column Tw; it names Td, the dew point, which pet_dewpoint\\(\\)",
                                        "takes; the columns expected are Qs, Ta, Tw, vp, p"))
  expect_error(pet_dewpoint(days[, c("Qs", "Td", "vp")]), "lacks the columns Ta, p")
  expect_error(pet_dewpoint(cbind(days, ta = 1)), "names the column Ta twice")
  expect_error(pet_dewpoint(cbind(days, PET = 1)), "already has the result column PET")
  expect_error(pet_dewpoint(days, Ta = 25), "either a data frame or the five vectors")
  expect_error(pet_dewpoint(20, 25, 15, 150), "needs the five observations Qs, Ta, Td, vp, p")
})

test_that("NA or NaN in gives NA out and the outcome missing, naming the first missing observation", {
  got <- pet_dewpoint(Qs = c(20, NA, 20, 20), Ta = c(25, 25, NaN, 25), Td = c(15, 15, NA, 15), vp = 150,
                      p = c(1000, 1000, 1000, NA_integer_))
  expect_identical(as.character(got$outcome), c("ok", "missing", "missing", "missing"))
  expect_identical(got$error, c("", "Qs: missing", "Ta: missing", "p: missing"))
  expect_true(all(is.na(as.matrix(got[2:4, 1:8]))))
  expect_identical(pet_wetbulb(NA, 25, 18, 150, 1000)$error, "Qs: missing")
})

test_that("an infinite or too large value is error 6 at the store of its column", {
  stores <- pet_dewpoint(Qs = c(Inf, 20, 20, 20, 20), Ta = c(25, -Inf, 25, 25, 25), Td = c(15, 15, 1e39, 15, 15),
                         vp = c(150, 150, 150, -3.5e38, 150), p = c(1000, 1000, 1000, 1000, 1e300))
  expect_identical(stores$code, rep(6L, 5))
  expect_identical(stores$location, 1:5)
  expect_identical(stores$error[1], "Error 6 at pgm-ctr: 1")
})

test_that("an argument of the wrong type is an error that names it and its type", {
  expect_error(pet_dewpoint("20", 25, 15, 150, 1000), "Qs must be a numeric vector, but it is of type character")
  expect_error(pet_wetbulb(20, 25, factor(18), 150, 1000), "Tw must be a numeric vector, but it is a factor")
  expect_error(pet_dewpoint(20, TRUE, 15, 150, 1000), "Ta must be a numeric vector, but it is of type logical")
  expect_error(pet_dewpoint(20, 25, 15, list(150), 1000), "vp must be a numeric vector, but it is of type list")
  expect_error(pet_dewpoint(20, 25, 15, 150, Sys.Date()), "p must be a numeric vector, but it is an object of class Date")
  expect_error(pet_dewpoint(data.frame(Qs = "a", Ta = 1, Td = 1, vp = 1, p = 1)), "Qs must be a numeric vector")
  expect_error(pet_dewpoint(20, 25, 15, 150, 1000, threads = -1), "threads must be one whole number")
  expect_error(pet_number_text("1"), "x must be a numeric vector, but it is of type character")
  expect_error(pet_number_text(Sys.Date()), "x must be a numeric vector, but it is an object of class Date")
  expect_error(pet_number_text(1, "rounded"), "should be one of")
})

test_that("many threads give the same results as one", {
  set.seed(3)
  days <- ordinary_days(20000)
  names(days)[3] <- "Td"
  expect_identical(pet_dewpoint(days, threads = 0), pet_dewpoint(days, threads = 1))
})

test_that("pet_number_text gives the three forms and keeps NA, names and dimensions", {
  expect_identical(pet_number_text(c(a = 0.7408664, b = NA, c = -1.02)), c(a = " .7408664 ", b = NA, c = "-1.02 "))
  expect_identical(pet_number_text(0.7408664, "table"), ".7408664")
  delta_ratio <- pet_dewpoint(20, 25, 15, 150, 1000)$delta_ratio
  expect_identical(pet_number_text(delta_ratio, "shortest"), "0.74086636")
  expect_identical(dim(pet_number_text(matrix(1:4, 2))), c(2L, 2L))
  expect_identical(pet_number_text(c(1e39, -Inf, NaN)), c("inf", "-inf", NA))
  # The largest Single, and just past halfway from it to 2^128, where the nearest is infinite.
  expect_identical(pet_number_text(c(3.4028235e38, 3.4028236e38, -3.4028236e38), "table"),
                   c("3.402823E+38", "inf", "-inf"))
})
