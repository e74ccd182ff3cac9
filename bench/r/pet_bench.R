# The R benchmark: ROWS days through penmanpet on one thread (the programs' digits), beside
# the same formulas in vectorised base R arithmetic as a careful user writes them (doubles
# throughout, no Single stores: not the same digits; the integer powers by multiplication,
# for R's ^ calls the C library's pow for every exponent but 2), in the same run on the
# same table and the same core (bench/r/run-r-bench pins the process). The two take turns,
# REPEATS times; the best and the median elapsed time of each, their ratio (penmanpet /
# base R: below 1 is faster) and the load average before and after.
#
#   Rscript bench/r/pet_bench.R [ROWS [REPEATS]]      (penmanpet installed, or on R_LIBS)
library(penmanpet)

args <- commandArgs(trailingOnly = TRUE)
rows <- if (length(args)) as.numeric(args[1]) else 1e7
repeats <- if (length(args) > 1) as.integer(args[2]) else 5

set.seed(1)
Ta <- round(runif(rows, -15, 45), 1)
days <- data.frame(Qs = round(runif(rows, 0, 35), 2), Ta = Ta, Td = round(Ta - runif(rows, 0, 20), 1),
                   vp = round(runif(rows, 0, 600)), p = round(runif(rows, 850, 1050), 1))
days$Tw <- round(days$Td + (days$Ta - days$Td) * runif(rows), 1)

# The steps both chains share, in the programs' order and grouping: the net radiation, the
# ratio of the slope of the saturation curve, and the saturation pressure at a temperature.
net_radiation <- function(Qs, Ta)
  Qs * 0.1706 + (Qs * 0.0001256) * (17.8 + Ta)^1.87 + (Qs * 0.0022485) * Qs -
    (((Qs * 0.000001364) * Qs) * (Ta - 7.2)) * (Ta - 7.2) - 1.02
eighth_power <- function(x) {
  x2 <- x * x
  x4 <- x2 * x2
  x4 * x4
}
slope_ratio <- function(Ta, p) {
  x <- Ta * 0.00815 + 0.8912
  x2 <- x * x
  1 / ((p * 0.00066) / (x2 * x2 * x2 * x) + 1)
}
saturation <- function(T) ((eighth_power(T * 0.00738 + 0.8072) - abs(T * 1.8 + 48) * 0.000019) + 0.001316) * 33.8639

# The dew-point chain in base R, statement by statement in the programs' order and grouping.
dewpoint_base_r <- function(Qs, Ta, Td, vp, p) {
  Qn <- net_radiation(Qs, Ta)
  delta_ratio <- slope_ratio(Ta, p)
  gamma_ratio <- 1 - delta_ratio
  es_Ta <- saturation(Ta)
  e <- es_Ta * eighth_power(((112 - Ta * 0.1) + Td) / (Ta * 0.9 + 112))
  Ea <- (vp * 0.0029 + 0.42) * (es_Ta - e)^0.88
  E <- Qn * delta_ratio + Ea * gamma_ratio
  PET <- E * 0.7
  data.frame(Qn, delta_ratio, gamma_ratio, es_Ta, e, Ea, E, PET)
}

# The wet-bulb chain in base R: the saturation pressure at both temperatures, the
# psychrometric formula with the latent heat of the ice or the water range.
wetbulb_base_r <- function(Qs, Ta, Tw, vp, p) {
  Qn <- net_radiation(Qs, Ta)
  delta_ratio <- slope_ratio(Ta, p)
  gamma_ratio <- 1 - delta_ratio
  es_Ta <- saturation(Ta)
  es_Tw <- saturation(Tw)
  TaK <- 273.16 + Ta
  TwK <- 273.16 + Tw
  p_hecto <- p * 0.01
  es_Tw_hecto <- es_Tw * 0.01
  ice <- (TwK - 255.38) * (273.16 - TwK) >= 0
  water <- !ice & (TwK - 273.16) * (338.72 - TwK) >= 0
  L <- ifelse(ice, 2839683.144 - ((TwK - 255.38) * 212.56384), 2502535.259 - ((TwK - 273.16) * 2385.76424))
  L[!ice & !water] <- NA
  psy_term <- (((es_Tw_hecto - p_hecto) * 1619.0073) * (TaK - TwK)) / L
  e_hecto <- (psy_term + es_Tw_hecto) / (1 - ((psy_term * 0.15577) / p_hecto))
  e <- e_hecto * 100
  Ea <- (vp * 0.0029 + 0.42) * (es_Ta - e)^0.88
  E <- Qn * delta_ratio + Ea * gamma_ratio
  PET <- E * 0.7
  data.frame(Qn, delta_ratio, gamma_ratio, es_Ta, es_Tw, e, Ea, E, PET)
}

load_average <- function() paste(strsplit(readLines("/proc/loadavg"), " ")[[1]][1:3], collapse = " ")

# Both sides in turns, `repeats` times each: the elapsed seconds of each, sorted.
in_turns <- function(package, base) {
  times <- replicate(repeats, c(system.time(package())[["elapsed"]], system.time(base())[["elapsed"]]))
  list(package = sort(times[1, ]), base = sort(times[2, ]))
}

report <- function(label, seconds)
  cat(sprintf("  %-26s best %7.3f s  median %7.3f s  %6.2f million days/s\n", label, seconds[1],
              median(seconds), rows / seconds[1] / 1e6))

compare <- function(program, package, base) {
  cat(sprintf("%s, one thread (load average %s)\n", program, load_average()))
  times <- in_turns(package, base)
  report("penmanpet, threads = 1", times$package)
  report("base R formulas (doubles)", times$base)
  cat(sprintf("  ratio penmanpet/base R     best %7.3f    median %7.3f   (load average %s)\n",
              times$package[1] / times$base[1], median(times$package) / median(times$base), load_average()))
}

cat(sprintf("%s rows, %d processors, penmanpet %s, %s\n", format(rows, big.mark = ",", scientific = FALSE),
            parallel::detectCores(), utils::packageVersion("penmanpet"), R.version.string))
with(days, {
  compare("pet_dewpoint", function() pet_dewpoint(Qs, Ta, Td, vp, p, threads = 1),
          function() dewpoint_base_r(Qs, Ta, Td, vp, p))
  compare("pet_wetbulb", function() pet_wetbulb(Qs, Ta, Tw, vp, p, threads = 1),
          function() wetbulb_base_r(Qs, Ta, Tw, vp, p))

  # How near the double formulas come to the programs' Single results (not a check: the
  # programs' digits are the package's; this shows what the shortcut would print).
  package <- pet_dewpoint(Qs, Ta, Td, vp, p)$PET
  base <- dewpoint_base_r(Qs, Ta, Td, vp, p)$PET
  same <- mean(pet_number_text(package, "table") == pet_number_text(base, "table"), na.rm = TRUE)
  cat(sprintf("dew-point PET printed alike by both: %.1f%% of the rows\n", 100 * same))
})
