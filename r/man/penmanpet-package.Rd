\name{penmanpet-package}
\alias{penmanpet-package}
\alias{penmanpet}
\docType{package}
\title{Penman potential evapotranspiration with the digits of pet_dewpoint and pet_wetbulb}
\description{
  The Penman combination estimate of one day's potential evapotranspiration for many days
  at once, through the C interface of the console programs \command{pet_dewpoint} and
  \command{pet_wetbulb}: \code{\link{pet_dewpoint}} and \code{\link{pet_wetbulb}} on vectors
  or data frames, \code{\link{pet_number_text}} for the printed digits and
  \code{\link{pet_columns}} for the units. Every result, error text and location number is
  the one the programs print for the same five values.

  The option \code{penmanpet.threads} sets the default number of threads (1; 0 for one per
  processor).

  Most rows are computed in double arithmetic, each result proven to be the exact path's
  single-precision value, and the rest by the exact path (\code{\link{pet_paths}}). The
  option \code{penmanpet.exact_only = TRUE} computes every row by the exact path, for
  auditing: the same digits, more slowly.
}
\references{
  Penman, H. L. (1948) Natural evaporation from open water, bare soil and grass.
  \emph{Proceedings of the Royal Society of London, Series A} \bold{193}, 120--145.
  \doi{10.1098/rspa.1948.0037}. The combination of the energy balance and an aerodynamic
  term that both programs evaluate.
}
\keyword{package}
