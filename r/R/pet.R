# The R side of the package: the checks of the arguments, R's recycling, the columns of a
# data frame matched as the table mode matches a header, and the result data frame. All
# arithmetic happens in the C interface of the console programs (src/penmanpet.c).

DEWPOINT <- 0L
WETBULB <- 1L

OUTCOME_LEVELS <- c("ok", "fault", "out_of_range", "missing")
# The columns after the results: the error text and its reason, the outcome, the code and
# location of a fault.
RESULT_TAIL <- c("error", "reason", "outcome", "code", "location")

# The facts of a program from the C interface: names, units, long names, version.
program_facts <- function(program) {
  facts <- .Call(penmanpet_facts, program)
  names(facts) <- c("program", "results", "result_units", "result_long_names",
                    "observations", "observation_units", "observation_long_names", "version")
  facts
}

# A column of observations (or the numbers of pet_number_text) as a double vector: numbers
# (double or integer) as they are, a logical vector only when all of it is NA (R's NA literal
# is logical).
observation_values <- function(value, name, program) {
  if (is.numeric(value) && !is.object(value))
    return(as.double(value))
  if (is.logical(value) && all(is.na(value)))
    return(as.double(value))
  what <- if (is.factor(value)) "a factor" else if (is.object(value))
    paste0("an object of class ", class(value)[1]) else paste0("of type ", typeof(value))
  stop(sprintf("%s(): %s must be a numeric vector, but it is %s", program, name, what), call. = FALSE)
}

# R's recycling of five vectors to the longest (none when one is empty), with R's warning
# when a length does not divide it. A vector of length 1 stays so (the C side repeats it).
recycled <- function(values, program) {
  lengths <- vapply(values, length, numeric(1))
  rows <- if (any(lengths == 0)) 0 else max(lengths)
  uneven <- lengths > 1 & rows %% lengths != 0
  if (any(uneven))
    warning(sprintf("%s(): the length of %s (%s) does not divide the number of rows (%s); recycled",
                    program, paste(names(values)[uneven], collapse = ", "),
                    paste(lengths[uneven], collapse = ", "), format(rows, scientific = FALSE)),
            call. = FALSE)
  for (k in seq_along(values)) {
    if (lengths[k] != rows && lengths[k] != 1)
      values[[k]] <- rep_len(values[[k]], rows)
    if (rows == 0)
      values[[k]] <- numeric(0)
  }
  list(values = values, rows = rows)
}

# The five columns of a data frame, found by name as the table mode finds them in a header
# (the C interface's rule: case ignored, blanks and tabs around a name ignored); none may be
# missing or named twice. A table of the other program's humidity is pointed to it.
data_frame_columns <- function(data, facts, program_code) {
  program <- facts$program
  found <- .Call(penmanpet_observation_index, program_code, as.character(names(data)))
  wanted <- facts$observations
  where <- lapply(seq_along(wanted), function(k) which(found == k))
  counts <- lengths(where)
  problems <- character(0)
  if (any(counts == 0))
    problems <- c(problems, sprintf("lacks the column%s %s%s", if (sum(counts == 0) > 1) "s" else "",
                                    paste(wanted[counts == 0], collapse = ", "),
                                    if (counts[3] == 0) other_programs_column(data, program_code) else ""))
  if (any(counts > 1))
    problems <- c(problems, sprintf("names the column%s %s twice", if (sum(counts > 1) > 1) "s" else "",
                                    paste(wanted[counts > 1], collapse = ", ")))
  if (length(problems))
    stop(sprintf("%s(): the data frame %s; the columns expected are %s, named in any order and any case",
                 program, paste(problems, collapse = " and "), paste(wanted, collapse = ", ")),
         call. = FALSE)
  columns <- lapply(where, function(i) data[[i]])
  names(columns) <- wanted
  columns
}

# When the humidity column is missing and the data frame names the other program's.
other_programs_column <- function(data, program_code) {
  other <- if (program_code == DEWPOINT) WETBULB else DEWPOINT
  found <- .Call(penmanpet_observation_index, other, as.character(names(data)))
  if (!any(found == 3, na.rm = TRUE))
    return("")
  facts <- program_facts(other)
  sprintf("; it names %s, the %s, which %s() takes", names(data)[which(found == 3)[1]],
          facts$observation_long_names[3], facts$program)
}

# A table of days given in another form than a data frame: a matrix with column names, a
# zoo or xts series (its time index kept as the column "time"), as a data frame; NULL for
# anything else.
table_of_days <- function(value) {
  if (inherits(value, "zoo")) {
    days <- as.data.frame(zoo::coredata(value))
    if (is.null(colnames(value)))
      return(NULL)
    return(cbind(data.frame(time = zoo::index(value)), days))
  }
  if (is.ts(value) && is.matrix(value)) {
    if (is.null(colnames(value)))
      return(NULL)
    return(cbind(data.frame(time = as.numeric(time(value))), as.data.frame(unclass(value))))
  }
  if (is.matrix(value) && is.numeric(value) && !is.null(colnames(value)))
    return(as.data.frame(value))
  NULL
}

# A single time series or named vector among the five: its values for the column, and its
# time index or names for the rows of the result.
plain_observation <- function(value) {
  if (is.ts(value) && !is.matrix(value))
    return(list(values = as.vector(value), time = as.numeric(time(value))))
  if (inherits(value, "zoo") && is.null(dim(value)))
    return(list(values = as.vector(zoo::coredata(value)), time = zoo::index(value)))
  list(values = value, names = names(value))
}

# The missing-value codes of na =: NULL or numbers.
missing_codes <- function(na, program) {
  if (is.null(na))
    return(numeric(0))
  if (!is.numeric(na) || is.object(na))
    stop(sprintf("%s(): na must be the missing-value codes as numbers (such as -9999), not %s", program,
                 if (is.character(na)) "text" else paste("of type", typeof(na))), call. = FALSE)
  as.double(na[!is.na(na)])
}

# The shared body of pet_dewpoint() and pet_wetbulb().
compute_program <- function(program, Qs, Ta, humidity, vp, p, threads, na, humidity_missing) {
  facts <- program_facts(program)
  name <- facts$program
  threads <- check_threads(threads, name)
  codes <- missing_codes(na, name)
  data <- NULL
  rows_named <- NULL
  table <- if (is.data.frame(Qs)) Qs else table_of_days(Qs)
  if (!is.null(table)) {
    if (!humidity_missing || !missing(Ta) || !missing(vp) || !missing(p))
      stop(sprintf("%s(): give either a data frame or the five vectors, not both", name), call. = FALSE)
    data <- table
    columns <- data_frame_columns(data, facts, program)
    clash <- intersect(names(data), c(facts$results, RESULT_TAIL))
    if (length(clash))
      stop(sprintf("%s(): the data frame already has the result column%s %s", name,
                   if (length(clash) > 1) "s" else "", paste(clash, collapse = ", ")), call. = FALSE)
  } else {
    if (missing(Ta) && humidity_missing && (is.matrix(Qs) || inherits(Qs, "zoo")))
      stop(sprintf("%s(): a matrix or series of days needs the column names %s (in any order and case)",
                   name, paste(facts$observations, collapse = ", ")), call. = FALSE)
    if (missing(Ta) || humidity_missing || missing(vp) || missing(p))
      stop(sprintf("%s(): needs the five observations %s (or a data frame with these columns)",
                   name, paste(facts$observations, collapse = ", ")), call. = FALSE)
    columns <- lapply(list(Qs, Ta, humidity, vp, p), plain_observation)
    times <- Filter(Negate(is.null), lapply(columns, `[[`, "time"))
    row_names <- Filter(Negate(is.null), lapply(columns, `[[`, "names"))
    columns <- lapply(columns, `[[`, "values")
    names(columns) <- facts$observations
    if (length(times))
      data <- data.frame(time = times[[1]])
    else if (length(row_names))
      rows_named <- row_names[[1]]
  }
  for (k in seq_along(columns))
    columns[[k]] <- observation_values(columns[[k]], names(columns)[k], name)
  shaped <- recycled(columns, name)
  if (!is.null(data) && nrow(data) != shaped$rows)
    stop(sprintf("%s(): the time series has %s rows, the observations %s", name, nrow(data), shaped$rows),
         call. = FALSE)

  answer <- .Call(penmanpet_compute, program, unname(shaped$values), shaped$rows, threads, codes)
  result_count <- length(facts$results)
  results <- answer[seq_len(result_count)]
  names(results) <- facts$results
  outcome <- answer[[result_count + 1]]
  attributes(outcome) <- list(levels = OUTCOME_LEVELS, class = "factor")
  results <- c(results, list(answer[[result_count + 2]], answer[[result_count + 3]], outcome,
                             answer[[result_count + 4]], answer[[result_count + 5]]))
  names(results)[result_count + seq_along(RESULT_TAIL)] <- RESULT_TAIL
  hints <- answer[[result_count + 6]]
  if (nzchar(hints))
    warning(sub("\n$", "", hints), call. = FALSE)
  results <- structure(results, class = "data.frame", row.names = .set_row_names(shaped$rows))
  if (!is.null(rows_named) && length(rows_named) == shaped$rows && !anyDuplicated(rows_named))
    attr(results, "row.names") <- rows_named
  if (is.null(data))
    return(results)
  attr(results, "row.names") <- attr(data, "row.names")
  out <- cbind(data, results)
  if (inherits(Qs, "tbl_df") && requireNamespace("tibble", quietly = TRUE))
    out <- tibble::as_tibble(out)
  out
}

check_threads <- function(threads, program) {
  if (!is.numeric(threads) || length(threads) != 1 || is.na(threads) || threads < 0 ||
      threads != round(threads) || threads > .Machine$integer.max)
    stop(sprintf("%s(): threads must be one whole number, 0 (one per processor) or more", program),
         call. = FALSE)
  as.integer(threads)
}

pet_dewpoint <- function(Qs, Ta, Td, vp, p, threads = getOption("penmanpet.threads", 1L), na = NULL) {
  compute_program(DEWPOINT, Qs, Ta, if (missing(Td)) NULL else Td, vp, p, threads, na, missing(Td))
}

pet_wetbulb <- function(Qs, Ta, Tw, vp, p, threads = getOption("penmanpet.threads", 1L), na = NULL) {
  compute_program(WETBULB, Qs, Ta, if (missing(Tw)) NULL else Tw, vp, p, threads, na, missing(Tw))
}

pet_number_text <- function(x, form = c("dialogue", "table", "shortest")) {
  form <- match.arg(form)
  values <- observation_values(x, "x", "pet_number_text")
  texts <- .Call(penmanpet_number_text, values, match(form, c("dialogue", "table", "shortest")) - 1L)
  if (!is.null(dim(x))) dim(texts) <- dim(x)
  names(texts) <- names(x)
  texts
}

pet_columns <- function(program = c("dewpoint", "wetbulb")) {
  program <- match.arg(program)
  facts <- program_facts(if (program == "dewpoint") DEWPOINT else WETBULB)
  rbind(data.frame(column = facts$observations, role = "observation", unit = facts$observation_units,
                   long_name = facts$observation_long_names),
        data.frame(column = facts$results, role = "result", unit = facts$result_units,
                   long_name = facts$result_long_names))
}
