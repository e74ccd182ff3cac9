# Station data as loggers and files give it: missing-value codes, the reason of each fault,
# the hints of the table mode's summary as one warning, and the forms a series comes in.

quietly <- function(expr) suppressWarnings(expr)

test_that("na = makes each value of a code missing, compared by value", {
  cases <- list(
    list(name = "the code", Ta = c(-9999, 25), na = -9999, missing = c(TRUE, FALSE)),
    list(name = "written longer", Ta = c(-9999.00, 25), na = -9999.0, missing = c(TRUE, FALSE)),
    list(name = "several codes", Ta = c(-999.9, -99, 25), na = c(-9999, -999.9, -99), missing = c(TRUE, TRUE, FALSE)),
    list(name = "near the code", Ta = c(-9999.5, 9999), na = -9999, missing = c(FALSE, FALSE)),
    list(name = "an NA among the codes", Ta = c(-9999, 25), na = c(NA, -9999), missing = c(TRUE, FALSE)),
    list(name = "no codes", Ta = c(-9999, 25), na = NULL, missing = c(FALSE, FALSE))
  )
  for (case in cases) {
    got <- quietly(pet_dewpoint(20, case$Ta, -30, 150, 1000, na = case$na))
    expect_identical(got$outcome == "missing", case$missing, label = case$name)
    expect_identical(got$error[case$missing], rep("Ta: missing", sum(case$missing)), label = case$name)
  }
  expect_error(pet_dewpoint(20, 25, 15, 150, 1000, na = "-9999"), "na must be the missing-value codes as numbers")
})

test_that("each fault has the reason the table mode writes; other rows have none", {
  cases <- data.frame(
    Qs = c(20, 20, 20, 20), Ta = c(25, -18, 24, 25), Td = c(15, -20, 24, 15), vp = 150, p = c(1000, 1000, 1000, 1e39),
    reason = c("", "Ta below -17.8 C", "Td equal to Ta or above it (or far below it): e above es_Ta",
               "p beyond the single range (3.4E+38 in size)"))
  got <- pet_dewpoint(cases$Qs, cases$Ta, cases$Td, cases$vp, cases$p)
  expect_identical(got$reason, cases$reason)
  expect_identical(pet_wetbulb(c(20, 20), 25, c(15, 70), 150, c(0, 1000))$reason, c("p is 0", ""))
})

test_that("the station year gives the reasons and hints of the table mode", {
  file <- station_year_file()
  program <- program_under_test("pet_dewpoint")
  for (option in list(character(0), c("--na", "-9999"))) {
    summary_file <- tempfile()
    output <- system2(program, c("--csv", option, shQuote(file)), stdout = TRUE, stderr = summary_file)
    summary <- readLines(summary_file)
    table <- utils::read.csv(text = output, colClasses = "character", na.strings = character(0))
    hints <- grep("^pet_dewpoint: .* (with results|computed as a value)", summary, value = TRUE)
    hints <- hints[!grepl(" read, ", hints, fixed = TRUE)] # the count of rows is the table's
    expect_true(length(hints) > 0)
    days <- utils::read.csv(file)
    na <- if (length(option)) -9999 else NULL
    warned <- character(0)
    got <- withCallingHandlers(pet_dewpoint(days, na = na), warning = function(w) {
      warned <<- c(warned, conditionMessage(w))
      invokeRestart("muffleWarning")
    })
    expect_length(warned, 1)
    expect_identical(strsplit(warned, "\n")[[1]], sub("try --na ", "try na = ", hints, fixed = TRUE))
    # The table's reason column begins with the line of the row ("line 4: Ta below -17.8 C").
    expect_identical(got$reason, sub("^line [0-9]+(: )?", "", table$reason))
  }
})

test_that("a tibble stays a tibble, matrices and series keep their rows' names and times", {
  days <- data.frame(Qs = c(20, 21), Ta = c(25, 24), Td = c(15, 14), vp = 150, p = 1000)
  plain <- pet_dewpoint(days)
  tibble_out <- pet_dewpoint(tibble::as_tibble(days))
  expect_s3_class(tibble_out, "tbl_df")
  expect_identical(as.data.frame(tibble_out), plain)

  matrix_days <- as.matrix(days)
  rownames(matrix_days) <- c("mon", "tue")
  from_matrix <- pet_dewpoint(matrix_days)
  expect_identical(rownames(from_matrix), c("mon", "tue"))
  expect_identical(from_matrix$PET, plain$PET)

  dates <- as.Date("2021-06-01") + 0:1
  from_zoo <- pet_dewpoint(zoo::zoo(days, dates))
  expect_identical(from_zoo$time, dates)
  expect_identical(from_zoo$PET, plain$PET)
  from_xts <- pet_dewpoint(xts::xts(days, dates))
  expect_equal(from_xts$time, dates, ignore_attr = c("tclass", "tzone"))
  expect_identical(from_xts$PET, plain$PET)
  from_ts <- pet_dewpoint(stats::ts(as.matrix(days), start = 2021))
  expect_identical(from_ts$time, c(2021, 2022))

  series <- pet_dewpoint(20, stats::ts(c(25, 24), start = c(2021, 6), frequency = 12), c(15, 14), 150, 1000)
  expect_identical(series$time, c(2021 + 5 / 12, 2021 + 6 / 12))
  named <- pet_dewpoint(20, c(mon = 25, tue = 24), c(15, 14), 150, 1000)
  expect_identical(rownames(named), c("mon", "tue"))
  expect_error(pet_dewpoint(unname(matrix_days)), "a matrix or series of days needs the column names Qs, Ta, Td")
})

test_that("a table of the other program points to it", {
  wet <- data.frame(Qs = 20, Ta = 25, Tw = 15, vp = 150, p = 1000)
  expect_error(pet_dewpoint(wet), "lacks the column Td; it names Tw, the wet-bulb temperature, which pet_wetbulb\\(\\) takes")
  dew <- data.frame(Qs = 20, Ta = 25, ` td ` = 15, vp = 150, p = 1000, check.names = FALSE)
  expect_error(pet_wetbulb(dew), "the dew point, which pet_dewpoint\\(\\) takes")
})
