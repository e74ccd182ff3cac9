\name{pet_dewpoint}
\alias{pet_dewpoint}
\alias{pet_wetbulb}
\title{Penman potential evapotranspiration of days, as pet_dewpoint and pet_wetbulb print it}
\description{
  Computes the Penman potential evapotranspiration (PET) of one day for every row of five
  observations, with the statement chain of the console program \command{pet_dewpoint}
  (humidity given as the dew point) or \command{pet_wetbulb} (humidity given as the
  wet-bulb temperature of a psychrometer). Each row gets exactly the results the program
  prints for the same five typed values, or the error line or range message the program
  would end with.
}
\usage{
pet_dewpoint(Qs, Ta, Td, vp, p, threads = getOption("penmanpet.threads", 1L), na = NULL)
pet_wetbulb(Qs, Ta, Tw, vp, p, threads = getOption("penmanpet.threads", 1L), na = NULL)
}
\arguments{
  \item{Qs}{insolation, MJ/(m2*d): a numeric vector (a \code{ts} or \code{zoo} series
    too), or a table holding all five observations as named columns (then give no other
    observation): a data frame or tibble, a numeric matrix with column names, or a
    multi-column \code{ts}, \code{zoo} or \code{xts} series.}
  \item{Ta}{air temperature, degrees C.}
  \item{Td}{dew point, degrees C (\code{pet_dewpoint}).}
  \item{Tw}{wet-bulb temperature, degrees C (\code{pet_wetbulb}).}
  \item{vp}{wind run at 150 cm, km/d.}
  \item{p}{barometric pressure, mb.}
  \item{threads}{how many threads share the rows: 1 (the default) computes on R's own
    thread, 0 takes one per processor that the process may run on (its CPU affinity, as
    \command{taskset} or a container sets it, where the system keeps one). The results do
    not depend on it.}
  \item{na}{missing-value codes: \code{NULL}, or numbers such as \code{-9999}. An
    observation is missing when it is stored as the same single-precision value as a code
    (\code{-9999.0} is \code{-9999}), as an \code{NA} is.}
}
\details{
  The five vectors are recycled to the length of the longest, as R's arithmetic recycles
  (with a warning when a length does not divide it; no rows when one of them is empty).
  Integer vectors are taken as numbers; a logical vector only when all of it is \code{NA}.
  Any other type is an error that names the argument.

  A data frame is matched as the table mode (\command{pet_dewpoint --csv}) matches a
  header: the columns \code{Qs}, \code{Ta}, \code{Td} or \code{Tw}, \code{vp} and \code{p}
  in any order, without regard to case or to blanks around the name. A missing column or
  one named twice is an error that names it. Other columns are kept, as the table mode
  passes them through.

  \strong{Hints.} A call warns once (\code{\link{warning}}) with the hints the table mode's
  summary gives for the same observations, one a line: a usual missing-value code
  (\code{-9999}, \code{-999.9}, \code{-99.9}, \code{-999}, \code{-8888}, \code{-7999},
  \code{-6999}) computed as a value (give it as \code{na}), and on the rows with results
  values that look like a slip of unit: \code{p} below 300 (kPa?), \code{vp} below 10 on
  most rows (m/s?), \code{Qs} above 45 (W/m2?), a temperature of 150 or more (K?), a
  negative \code{Qs}, \code{vp} or \code{p}. \code{suppressWarnings()} silences them.

  \strong{Tables.} A tibble comes back as a tibble, a matrix with the names of its rows, a
  series with its time index as the first column \code{time}; a named vector gives its
  names to the rows. A table that holds the other program's humidity column (\code{Tw} given
  to \code{pet_dewpoint}) is an error that names the other function. A long call can be
  interrupted (Ctrl+C, Esc): the rows are computed in blocks of about a million.

  \strong{Numbers.} The programs store every observation and every named quantity as an
  IEEE single-precision number (a Single) and evaluate each formula in 80-bit extended
  arithmetic. Each observation, a double in R, is rounded once to the nearest Single. The
  programs read a typed decimal in 80-bit extended precision and round that to a Single, so
  a double and the typed decimal it was parsed from give the same Single, and the same row,
  for every decimal of up to 10 significant digits from 1E-4 to 1E5 in magnitude (every
  plausible observation) and for every decimal of up to 6 significant digits over the whole
  Single range. A decimal of more digits that lies within about 2^-53 of its size of a
  midpoint between two Singles may round to the other Single: over the whole range there
  are 51 such decimals of 9 digits (\code{5.85052973E+21} among them), 9 of 8 digits
  (\code{4.1358803E+34}) and 1 of 7 digits (\code{7.038531E-26}). A decimal beyond the
  range of R's doubles (\code{1E400}) is \code{Inf} in R, error 6 at the store of its
  column; typed, the programs read one beyond their own extended range (\code{1E5000}) as
  their number reader does, which need not end at the store. Each result is the Single the program prints from, widened
  exactly to a double: \code{pet_number_text(result)} gives the printed text digit for
  digit, while R's own printing shows the double (\code{0.05529315} for the program's
  \code{5.529315E-2}). A value beyond the Single range (infinite ones included) is error 6
  at the store of its column, as typing it is.

  On x86 processors the arithmetic is done by the x87 unit; elsewhere by a software
  implementation of the same 80-bit arithmetic, which gives the same digits.
}
\value{
  A data frame with one row per day: for a data frame given, its own columns first; then the
  results with the table mode's column names, \code{Qn}, \code{delta_ratio},
  \code{gamma_ratio}, \code{es_Ta}, (\code{es_Tw} for \code{pet_wetbulb}), \code{e},
  \code{Ea}, \code{E} and \code{PET} (doubles, units in \code{\link{pet_columns}}); then
  \describe{
    \item{error}{the text of the table mode's error column: \code{""} for a row with
      results, \code{"Error 5 at pgm-ctr: 11"} for a fault, \code{"wet bulb temp. out of
      range"}, or \code{"Td: missing"} for a row with an \code{NA} (or \code{NaN}, or a
      code of \code{na}) observation (the first one, in the order the dialogue asks them).}
    \item{reason}{the text of the table mode's reason column: for a fault what in the
      observations caused it (\code{"Ta below -17.8 C"}), else \code{""}.}
    \item{outcome}{a factor: \code{ok}, \code{fault}, \code{out_of_range} or \code{missing}.}
    \item{code}{the error code of a fault (5 a negative number raised to a fractional
      power, 6 an overflow, 11 a division by zero), else \code{NA}.}
    \item{location}{the location number of a fault (the program's \code{pgm-ctr}), else
      \code{NA}.}
  }
  The results of a row that is not \code{ok} are \code{NA}.
}
\seealso{\code{\link{pet_number_text}} for the printed digits, \code{\link{pet_columns}}
  for units and long names.}
\references{
  Penman, H. L. (1948) Natural evaporation from open water, bare soil and grass.
  \emph{Proceedings of the Royal Society of London, Series A} \bold{193}, 120--145.
  \doi{10.1098/rspa.1948.0037}. The combination of the energy balance and an aerodynamic
  term that both programs evaluate.
}
\examples{
pet_dewpoint(Qs = 20, Ta = 25, Td = c(15, 12, NA), vp = 150, p = 1000)
pet_dewpoint(Qs = c(20, -9999), Ta = 25, Td = 15, vp = 150, p = 1000, na = -9999)

days <- data.frame(date = as.Date("2026-07-01") + 0:2,
                   Qs = c(20, 5, 20), Ta = c(25, 2, 25), Tw = c(18, -1, 70),
                   vp = c(150, 100, 150), p = c(1000, 1010, 1000))
result <- pet_wetbulb(days)
result[, c("date", "PET", "error")]
pet_number_text(result$PET, "table")
}
\keyword{math}
