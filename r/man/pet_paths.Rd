\name{pet_paths}
\alias{pet_paths}
\title{The ways of computing this build of the package has}
\description{
  Which fast path (double arithmetic on the processor's vector unit, or one row at a time)
  and which exact path (the x87 unit or the software extended arithmetic) the package's
  library was built with. A row takes the fast path only where its results are certainly
  the exact path's; with \code{options(penmanpet.exact_only = TRUE)} every row takes the
  exact path. The results are the same bit for bit either way.
}
\usage{
pet_paths()
}
\value{One string, for instance \code{"fast path: AVX2 (Highway), exact path: x87"}.}
\examples{
pet_paths()
}
\keyword{math}
