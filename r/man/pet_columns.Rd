\name{pet_columns}
\alias{pet_columns}
\title{Names, units and long names of a program's observations and results}
\description{
  The columns of \code{\link{pet_dewpoint}} or \code{\link{pet_wetbulb}}: the five
  observations it takes and the results it gives, with the unit and a long name of each, as
  the C interface of the programs describes them.
}
\usage{
pet_columns(program = c("dewpoint", "wetbulb"))
}
\arguments{
  \item{program}{\code{"dewpoint"} or \code{"wetbulb"}.}
}
\value{A data frame with the columns \code{column} (the name), \code{role}
  (\code{"observation"} or \code{"result"}), \code{unit} (\code{"1"} for a ratio) and
  \code{long_name}.}
\examples{
pet_columns("wetbulb")
}
\keyword{math}
