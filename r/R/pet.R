# The R side of the package: the checks of the arguments, R's recycling, the columns of a
# data frame matched as the table mode matches a header, and the result data frame. All
# arithmetic happens in the C interface of the console programs (src/penmanpet.c).

DEWPOINT <- 0L
WETBULB <- 1L

OUTCOME_LEVELS <- c("ok", "fault", "out_of_range", "missing")
# The columns after the results: the error text, the outcome, the code and location of a fault.
RESULT_TAIL <- c("error", "outcome", "code", "location")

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

# The five columns of a data frame, found by name as the table mode finds them in a header:
# case ignored, blanks and tabs around a name ignored; none may be missing or named twice.
data_frame_columns <- function(data, facts) {
  program <- facts$program
  names_found <- tolower(gsub("^[ \t]+|[ \t]+$", "", names(data)))
  wanted <- facts$observations
  where <- lapply(tolower(wanted), function(name) which(names_found == name))
  counts <- lengths(where)
  problems <- character(0)
  if (any(counts == 0))
    problems <- c(problems, sprintf("lacks the column%s %s", if (sum(counts == 0) > 1) "s" else "",
                                    paste(wanted[counts == 0], collapse = ", ")))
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

# The shared body of pet_dewpoint() and pet_wetbulb().
compute_program <- function(program, Qs, Ta, humidity, vp, p, threads, humidity_missing) {
  facts <- program_facts(program)
  name <- facts$program
  threads <- check_threads(threads, name)
  data <- NULL
  if (is.data.frame(Qs)) {
    if (!humidity_missing || !missing(Ta) || !missing(vp) || !missing(p))
      stop(sprintf("%s(): give either a data frame or the five vectors, not both", name), call. = FALSE)
    data <- Qs
    columns <- data_frame_columns(data, facts)
    clash <- intersect(names(data), c(facts$results, RESULT_TAIL))
    if (length(clash))
      stop(sprintf("%s(): the data frame already has the result column%s %s", name,
                   if (length(clash) > 1) "s" else "", paste(clash, collapse = ", ")), call. = FALSE)
  } else {
    if (missing(Ta) || humidity_missing || missing(vp) || missing(p))
      stop(sprintf("%s(): needs the five observations %s (or a data frame with these columns)",
                   name, paste(facts$observations, collapse = ", ")), call. = FALSE)
    columns <- list(Qs, Ta, humidity, vp, p)
    names(columns) <- facts$observations
  }
  for (k in seq_along(columns))
    columns[[k]] <- observation_values(columns[[k]], names(columns)[k], name)
  shaped <- recycled(columns, name)

  answer <- .Call(penmanpet_compute, program, unname(shaped$values), shaped$rows, threads)
  result_count <- length(facts$results)
  results <- answer[seq_len(result_count)]
  names(results) <- facts$results
  outcome <- answer[[result_count + 1]]
  attributes(outcome) <- list(levels = OUTCOME_LEVELS, class = "factor")
  results <- c(results, list(answer[[result_count + 2]], outcome, answer[[result_count + 3]],
                             answer[[result_count + 4]]))
  names(results)[result_count + 1:4] <- RESULT_TAIL
  results <- structure(results, class = "data.frame", row.names = .set_row_names(shaped$rows))
  if (is.null(data))
    return(results)
  attr(results, "row.names") <- attr(data, "row.names")
  cbind(data, results)
}

check_threads <- function(threads, program) {
  if (!is.numeric(threads) || length(threads) != 1 || is.na(threads) || threads < 0 ||
      threads != round(threads) || threads > .Machine$integer.max)
    stop(sprintf("%s(): threads must be one whole number, 0 (one per processor) or more", program),
         call. = FALSE)
  as.integer(threads)
}

pet_dewpoint <- function(Qs, Ta, Td, vp, p, threads = getOption("penmanpet.threads", 1L)) {
  compute_program(DEWPOINT, Qs, Ta, if (missing(Td)) NULL else Td, vp, p, threads, missing(Td))
}

pet_wetbulb <- function(Qs, Ta, Tw, vp, p, threads = getOption("penmanpet.threads", 1L)) {
  compute_program(WETBULB, Qs, Ta, if (missing(Tw)) NULL else Tw, vp, p, threads, missing(Tw))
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
