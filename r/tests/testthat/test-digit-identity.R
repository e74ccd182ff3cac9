# Every row through the package gives the table mode's texts: each result's digits, the
# error text and its code and location. The table mode itself prints what the dialogue prints
# (the programs' own tests hold that), so the package prints what the dialogue prints.

expect_rows_as_table_mode <- function(compute, name, humidity, wet_bulb) {
  program <- program_under_test(name)
  set.seed(if (wet_bulb) 21 else 12)
  days <- rbind(ordinary_days(2500), edge_days(wet_bulb), hostile_days(1500), missing_days())
  expected <- table_mode_output(program, days, humidity)
  expect_equal(nrow(expected), nrow(days))

  names(days)[3] <- humidity
  # The hostile days hold values no station measures: the call warns with the hints.
  expect_warning(got <- compute(days), paste0("^", name, ": .* with results: "))
  result_names <- pet_columns(if (wet_bulb) "wetbulb" else "dewpoint")
  result_names <- result_names$column[result_names$role == "result"]
  for (column in result_names) {
    texts <- pet_number_text(got[[column]], "table")
    texts[is.na(texts)] <- ""
    differ <- which(texts != expected[[column]])
    expect(length(differ) == 0,
           sprintf("%s: %d rows differ from %s --csv, the first row %d: %s instead of %s", column,
                   length(differ), name, differ[1], texts[differ[1]], expected[[column]][differ[1]]))
  }
  # An empty cell is the table mode's missing value: its text says so, where the package's
  # says "missing".
  expected_error <- sub(": the cell is empty$", ": missing", expected$error)
  expect_identical(got$error, expected_error)
  fault <- regmatches(expected$error, regexec("^Error ([0-9]+) at pgm-ctr: ([0-9]+)$", expected$error))
  is_fault <- lengths(fault) == 3
  expect_identical(got$outcome == "fault", is_fault)
  expect_identical(got$code[is_fault], as.integer(vapply(fault[is_fault], `[`, "", 2)))
  expect_identical(got$location[is_fault], as.integer(vapply(fault[is_fault], `[`, "", 3)))
  expect_true(all(is.na(got$code[!is_fault]) & is.na(got$location[!is_fault])))
  expect_identical(got$outcome == "missing", grepl(": missing$", expected_error))
  expect_identical(got$outcome == "out_of_range", expected$error == "wet bulb temp. out of range")
  got
}

# The faults the tables reach, as "code@location": the stores of all five columns and every
# site that the programs' own end-to-end tests meet, among others; each code of the program.
sites_reached <- function(got) {
  fault <- got$outcome == "fault"
  sort(unique(paste0(got$code[fault], "@", got$location[fault])))
}

test_that("pet_dewpoint gives the digits, error texts and locations of pet_dewpoint --csv", {
  got <- expect_rows_as_table_mode(pet_dewpoint, "pet_dewpoint", "Td", wet_bulb = FALSE)
  expect_true(all(c("ok", "fault", "missing") %in% got$outcome))
  expect_setequal(sites_reached(got), c("6@1", "6@2", "6@3", "6@4", "6@5", "5@11", "6@12", "6@17", "6@19",
                                        "5@20", "6@21"))
})

test_that("pet_wetbulb gives the digits, error texts, locations and range messages of pet_wetbulb --csv", {
  got <- expect_rows_as_table_mode(pet_wetbulb, "pet_wetbulb", "Tw", wet_bulb = TRUE)
  expect_true(all(c("ok", "fault", "out_of_range", "missing") %in% got$outcome))
  expect_setequal(sites_reached(got), c("6@1", "6@2", "6@3", "6@4", "6@5", "5@11", "6@12", "6@17", "6@19",
                                        "11@29", "5@31", "6@32"))
})
