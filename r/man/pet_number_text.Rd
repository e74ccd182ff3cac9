\name{pet_number_text}
\alias{pet_number_text}
\title{The seven-digit number text of the console programs}
\description{
  The text in which \command{pet_dewpoint} and \command{pet_wetbulb} print a number: seven
  significant digits, no leading zero, an exponent beyond the fixed range
  (\code{" 5.942238 "}, \code{" .7408664 "}, \code{" 5.529315E-2 "}, \code{"-1.02 "}).
}
\usage{
pet_number_text(x, form = c("dialogue", "table", "shortest"))
}
\arguments{
  \item{x}{a numeric vector (an array keeps its dimensions, names are kept).}
  \item{form}{\code{"dialogue"}: the text as the dialogue prints it, with its blank before
    a positive number and after every number; \code{"table"}: the same without the blanks, as
    the table mode writes a result (\code{"5.942238"}); \code{"shortest"}: the shortest decimal
    that reads back to the same Single, as the table mode's \option{--round-trip} writes it
    (\code{"0.74086636"}).}
}
\details{
  Each value is rounded to the nearest single-precision number (a Single) first, the form
  in which the programs hold every quantity; for the results of \code{\link{pet_dewpoint}}
  and \code{\link{pet_wetbulb}}, which are Singles widened to doubles, that is exact, and
  the text is the one the program prints. A value beyond the Single range gives
  \code{"inf"} or \code{"-inf"}.
}
\value{A character vector as long as \code{x}; \code{NA} where \code{x} is \code{NA} or
  \code{NaN}.}
\examples{
pet_number_text(c(5.942238, 0.7408664, 0.05529315, -1.02, NA))
pet_number_text(pet_dewpoint(20, 25, 15, 150, 1000)$PET, "table")
delta_ratio <- pet_dewpoint(20, 25, 15, 150, 1000)$delta_ratio
pet_number_text(delta_ratio, "shortest")   # "0.74086636"
}
\keyword{math}
