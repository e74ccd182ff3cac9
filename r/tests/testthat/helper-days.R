# Tables of days for the tests: ordinary days, faults, the wet-bulb bounds, missing values.

# Ordinary days over the climates the formulas are made for, with decimals as a station
# reports them.
ordinary_days <- function(rows) {
  Ta <- round(runif(rows, -15, 45), 1)
  humidity <- round(Ta - runif(rows, 0, 20), 1)
  data.frame(Qs = round(runif(rows, 0, 35), 2), Ta = Ta, H = humidity,
             vp = round(runif(rows, 0, 600)), p = round(runif(rows, 850, 1050), 1))
}

# A list of rows of the five observations as a table of days.
days_of_rows <- function(rows) {
  days <- as.data.frame(do.call(rbind, rows))
  names(days) <- c("Qs", "Ta", "H", "vp", "p")
  days
}

# The rows of the programs' own edge tests: a fault at each site the values reach, the
# wet-bulb range and its bounds, values beyond the Single range in every column.
edge_days <- function(wet_bulb) {
  rows <- list(
    c(20, 25, 15, 150, 1000), c(0, 0, 0, 0, 0), c(20, -18, 15, 150, 1000), c(20, 20, 25, 150, 1000),
    c(20, 25, 25, 150, 1000), c(20, 20, -241, 150, 1000), c(20, 20, -239, 150, 1000),
    c(20, 1e7, 10, 150, 1013), c(20, 20, 1e10, 150, 1000), c(20, 25, 18, 150, 1000),
    c(5, 2, -1, 100, 1010), c(20, 25, 70, 150, 1000), c(20, 25, 70, 150, 0),
    c(20, 25, 6e6, 150, 1000), c(20, -18, 70, 150, 1000), c(20, 10, 20, 150, 1000),
    c(20, 25, 15, 150, 0), c(20, 25, 15, 1e38, 1000), c(3e38, 25, 15, 150, 1000),
    c(20, -17.8, -20, 150, 1000), c(20, 25, 15, 150, -1000), c(20, -109.35, -120, 150, 1000),
    c(20, 25, -26.6667, 150, 1000), c(1.17549e-38, 1e-45, -1e-45, 1e-40, 1000))
  for (column in 1:5)
    for (huge in c(1e39, -1e39, 3.5e38, 1e300)) {
      row <- c(20, 25, 15, 150, 1000)
      row[column] <- huge
      rows[[length(rows) + 1]] <- row
    }
  for (bound in c(-17.78, -17.77, -17.79, -17.7799, 0, -0, 65.56, 65.55, 65.57, 65.5601))
    rows[[length(rows) + 1]] <- c(20, if (wet_bulb) 70 else 25, bound, 150, 1000)
  days_of_rows(rows)
}

# Rows whose values are drawn, column by column, from the values that break the formulas
# (zeros, the poles of the powers, values near the Single range's ends) and ordinary ones.
hostile_days <- function(rows) {
  palette <- c(0, -0, 20, 25, 15, -18, -17.8, -17.78, -109.35, -120, 70, 65.56, -241, 6e6, 1e10,
               -1000, 1e-45, 1e38, 3e38, 3.5e38, -1e39, 1e300, NA, 150, 1000, -50, 500)
  draw <- function() sample(palette, rows, replace = TRUE)
  data.frame(Qs = draw(), Ta = draw(), H = draw(), vp = draw(), p = draw())
}

# NA in each column in turn, alone and with a later NA.
missing_days <- function() {
  rows <- list()
  for (column in 1:5) {
    row <- c(20, 25, 15, 150, 1000)
    row[column] <- NA
    rows[[length(rows) + 1]] <- row
    row[5] <- NA
    rows[[length(rows) + 1]] <- row
  }
  days_of_rows(rows)
}

# A cell as the table mode reads it back to the value R holds: enough digits for a double,
# the sign of a zero kept; NA as an empty cell. (An infinity has no typed text; its own test
# is in test-arguments.R.)
cell_text <- function(x) {
  stopifnot(!is.infinite(x))
  text <- sprintf("%.17g", x)
  text[is.na(x)] <- ""
  text
}

# The program's executable in the build folder named by PENMAN_BUILD_DIR, or a skip that
# says why. A build folder named but without the program is a failure, not a skip.
program_under_test <- function(name) {
  build <- Sys.getenv("PENMAN_BUILD_DIR")
  if (!nzchar(build))
    testthat::skip(paste0("the digit identity with ", name, " --csv needs the programs: set ",
                          "PENMAN_BUILD_DIR to the build folder holding ", name))
  path <- file.path(build, name)
  if (!file.exists(path))
    stop("PENMAN_BUILD_DIR is ", build, ", but it holds no ", name, " (build the programs first)")
  normalizePath(path)
}

# The table mode's output for the days: a data frame of character cells.
table_mode_output <- function(program, days, humidity) {
  input <- tempfile(fileext = ".csv")
  output <- tempfile(fileext = ".csv")
  on.exit(unlink(c(input, output)))
  cells <- lapply(days, cell_text)
  names(cells) <- c("Qs", "Ta", humidity, "vp", "p")
  lines <- c(paste(names(cells), collapse = ","), do.call(paste, c(cells, sep = ",")))
  writeLines(lines, input)
  status <- system2(program, c("--csv", shQuote(input)), stdout = output, stderr = "")
  if (status != 0)
    stop(program, " --csv ended with status ", status)
  utils::read.csv(output, colClasses = "character", na.strings = character(0), check.names = FALSE)
}

# The station year that the table mode's, Python's and R's tests share: -9999 for values not
# measured, p in kPa, the wind in m/s.
station_year_file <- function() {
  source_dir <- Sys.getenv("PENMAN_SOURCE_DIR")
  if (!nzchar(source_dir))
    testthat::skip("the shared station year needs PENMAN_SOURCE_DIR, the repository")
  file.path(source_dir, "tests", "data", "station_year.csv")
}
