# The words in which the manual pages of the two programs differ, filled into the one template
# man/pet.1.in by cmake/manual_pages.cmake: for each program, a variable <program>_<NAME> for
# each @NAME@ of the template (@PROGRAM@ and @PROGRAM_UPPER@ are the program's name itself).
# A @NAME@ alone on its line stands for whole lines: the text below, or no line when it is
# empty. Every text is roff source as it stands in the page (bracket arguments: no escapes).

# pet_dewpoint: the humidity as the dew point.
set(pet_dewpoint_OTHER_PROGRAM [=[pet_wetbulb]=])
set(pet_dewpoint_HUMIDITY [=[dew point]=])
set(pet_dewpoint_COLUMN [=[Td]=])
set(pet_dewpoint_OTHER_COLUMN [=[Tw]=])
set(pet_dewpoint_PROMPT [=[Enter dew point, Td (C): ]=])
set(pet_dewpoint_PROMPT_MEANING [=[the dew point]=])
set(pet_dewpoint_EXAMPLE_READING [=[15]=])
set(pet_dewpoint_RESULT_COUNT [=[eight]=])
set(pet_dewpoint_RESULT_COLUMNS [=[Qn, delta_ratio, gamma_ratio, es_Ta, e, Ea, E, PET]=])
set(pet_dewpoint_FAULT_EXAMPLE [=[Error 5 at pgm\-ctr: 20]=])
set(pet_dewpoint_STEP_EA [=[21]=])
set(pet_dewpoint_STEP_E [=[22]=])
set(pet_dewpoint_STEP_PET [=[23]=])
set(pet_dewpoint_RESULT_STEPS [=[24 to 31]=])
set(pet_dewpoint_OVERFLOW_STEPS [=[12, 14, 17, 19, 21, 22 or 23]=])
set(pet_dewpoint_HUMIDITY_DESCRIPTION [=[
The humidity of the air is given as the dew point
.IR Td .
For the wet-bulb temperature of a psychrometer use
]=])
set(pet_dewpoint_READING_SATURATION_RESULT "")
set(pet_dewpoint_VAPOUR_PRESSURE_RESULT [=[
The actual vapour pressure of the air, derived from the dew point, in mb.
]=])
set(pet_dewpoint_RANGE_MESSAGE_SECTION "")
set(pet_dewpoint_VAPOUR_PRESSURE_ABOVE_SATURATION [=[
and so does a vapour pressure above the saturation pressure, as for a dew
point above the air temperature (in the aerodynamic term).
]=])
set(pet_dewpoint_DIVISION_BY_ZERO [=[
Division by zero, and an invalid division such as 0/0.
]=])
set(pet_dewpoint_VAPOUR_PRESSURE_STEPS [=[
the saturation vapour pressure
.TP 10
18, 19
the vapour pressure from the dew point
.TP 10
20
]=])
set(pet_dewpoint_FORMULAS_INTRODUCTION [=[
the vapour pressure:
]=])
set(pet_dewpoint_VAPOUR_PRESSURE_FORMULAS [=[
es = ((0.00738 Ta + 0.8072)\(ha8 \- 0.000019 |1.8 Ta + 48| + 0.001316)
     \(mu 33.8639
e  = es ((112 \- 0.1 Ta + Td) / (0.9 Ta + 112))\(ha8
Ea = (0.0029 vp + 0.42) (es \- e)\(ha0.88
]=])
set(pet_dewpoint_READING_FAULTS [=[
.B Error 5 at pgm\-ctr: 20
.B Td equal to Ta or above it (or far below it): e above es_Ta
(the vapour pressure exceeds the saturation pressure when
.I Td
is above
.I Ta
or below \-224 \- 0.8
.IR Ta ,
and for saturated air,
.I Td
equal to
.IR Ta ,
whenever the rounding of the ratio of the two comes out above 1, as it does from 24 C up).
]=])
set(pet_dewpoint_READING_OVERFLOWS [=[
.B Td far too large: e beyond the single range
(19),
.B vp far too large: Ea beyond the single range
(21).
]=])
set(pet_dewpoint_RANGE_MESSAGE_ENDING "")
set(pet_dewpoint_DIALOGUE_ENDINGS [=[
After every run of the dialogue: a normal end, a break and an error line
alike; also after
]=])
set(pet_dewpoint_EXAMPLE_RESULTS [=[
 H2O vapor pressure (mb) =   17.06659
 Ea (mm/d) =   9.047678
 E (mm/d) =    6.746962
 PET (mm/d) =                4.722873
]=])
set(pet_dewpoint_EXAMPLE_FAULT [=[
A dew point above the air temperature (20 and 25 typed as
.I Ta
and
.IR Td )
ends after the line of the five values with
.BR "Error 5 at pgm\-ctr: 20" .
]=])

# pet_wetbulb: the humidity as the wet-bulb temperature of a psychrometer.
set(pet_wetbulb_OTHER_PROGRAM [=[pet_dewpoint]=])
set(pet_wetbulb_HUMIDITY [=[wet-bulb temperature]=])
set(pet_wetbulb_COLUMN [=[Tw]=])
set(pet_wetbulb_OTHER_COLUMN [=[Td]=])
set(pet_wetbulb_PROMPT [=[Enter wet bulb temp., Tw (C): ]=])
set(pet_wetbulb_PROMPT_MEANING [=[the wet-bulb temperature of the psychrometer]=])
set(pet_wetbulb_EXAMPLE_READING [=[18]=])
set(pet_wetbulb_RESULT_COUNT [=[nine]=])
set(pet_wetbulb_RESULT_COLUMNS [=[Qn, delta_ratio, gamma_ratio, es_Ta, es_Tw, e, Ea, E, PET]=])
set(pet_wetbulb_FAULT_EXAMPLE [=[Error 11 at pgm\-ctr: 29]=])
set(pet_wetbulb_STEP_EA [=[32]=])
set(pet_wetbulb_STEP_E [=[33]=])
set(pet_wetbulb_STEP_PET [=[34]=])
set(pet_wetbulb_RESULT_STEPS [=[35 to 43]=])
set(pet_wetbulb_OVERFLOW_STEPS [=[12, 14, 17, 19, 28, 29, 30, 32, 33 or 34]=])
set(pet_wetbulb_HUMIDITY_DESCRIPTION [=[
The humidity of the air is given as the wet-bulb temperature
.I Tw
of a psychrometer; the vapour pressure follows from a psychrometric equation
whose latent heat depends on whether the bulb is covered by ice or by water.
A wet-bulb temperature outside both ranges ends the run with a message.
For the dew point use
]=])
set(pet_wetbulb_READING_SATURATION_RESULT [=[
.B " H2O sat press (mb) at wet bulb temp ="
The saturation vapour pressure at the wet-bulb temperature, in mb.
.TP
]=])
set(pet_wetbulb_VAPOUR_PRESSURE_RESULT [=[
The actual vapour pressure of the air, derived from the wet-bulb reading, in
mb.
]=])
set(pet_wetbulb_RANGE_MESSAGE_SECTION [=[
.SH RANGE MESSAGE
The wet-bulb temperature decides the latent heat of the psychrometric
equation: from \-17.78\(deC up to 0\(deC included the bulb is taken as
covered by ice, above 0\(deC up to 65.56\(deC included as wet with water
(the bounds are compared in kelvin, 255.38 K, 273.16 K and 338.72 K, with
273.16 K for 0\(deC).
Outside both ranges the program prints, after the line of the five values,
the line
.PP
.EX
wet bulb temp. out of range
.EE
.PP
and ends, with status 0 and without a result line.
This is no error: it comes before the checks of the later formulas, so a
wet-bulb temperature out of range gives the message even when the pressure
is 0.
]=])
set(pet_wetbulb_VAPOUR_PRESSURE_ABOVE_SATURATION [=[
and so does a vapour pressure above the saturation pressure, as for a
wet-bulb temperature well above the air temperature (in the aerodynamic term).
]=])
set(pet_wetbulb_DIVISION_BY_ZERO [=[
Division by zero, and an invalid division such as 0/0: a barometric pressure
of 0 with the wet-bulb temperature in range gives it.
]=])
set(pet_wetbulb_VAPOUR_PRESSURE_STEPS [=[
the saturation vapour pressure at the air temperature
.TP 10
18, 19
the saturation vapour pressure at the wet-bulb temperature
.TP 10
20, 21
the air and the wet-bulb temperature in kelvin
.TP 10
22, 23
the pressure and the saturation pressure at the wet bulb in units of 100 mb
.TP 10
24, 25
the two range tests
.TP 10
26, 27
the latent heat for ice and for water
.TP 10
28
the psychrometric term
.TP 10
29
the vapour pressure in units of 100 mb (a pressure of 0)
.TP 10
30
the vapour pressure
.TP 10
31
]=])
set(pet_wetbulb_FORMULAS_INTRODUCTION [=[
the vapour pressure, both in mb, temperatures in \(deC and
.IR TaK ,
.I TwK
in kelvin:
]=])
set(pet_wetbulb_VAPOUR_PRESSURE_FORMULAS [=[
es(T) = ((0.00738 T + 0.8072)\(ha8 \- 0.000019 |1.8 T + 48| + 0.001316)
        \(mu 33.8639, for T = Ta and T = Tw
TaK = 273.16 + Ta,  TwK = 273.16 + Tw
L  = 2839683.144 \- 212.56384 (TwK \- 255.38)    (ice)
L  = 2502535.259 \- 2385.76424 (TwK \- 273.16)   (water)
s  = (0.01 es(Tw) \- 0.01 p) \(mu 1619.0073 (TaK \- TwK) / L
e  = 100 (s + 0.01 es(Tw)) / (1 \- 0.15577 s / (0.01 p))
Ea = (0.0029 vp + 0.42) (es(Ta) \- e)\(ha0.88
]=])
set(pet_wetbulb_READING_FAULTS [=[
.B Error 11 at pgm\-ctr: 29
.BR "p is 0" .
.TP
.B Error 5 at pgm\-ctr: 31
.BR "Tw above Ta (or p far from a station's): e above es_Ta" .
]=])
set(pet_wetbulb_READING_OVERFLOWS [=[
.B Tw far too large: es_Tw beyond the single range
(19),
.B p far too large: the psychrometric term beyond the single range
(28),
.B p far too large or near 0: e beyond the single range
(29, 30),
.B vp far too large: Ea beyond the single range
(32).
]=])
set(pet_wetbulb_RANGE_MESSAGE_ENDING [=[
The range message of the wet-bulb temperature gives
.BR "wet bulb temp. out of range" .
]=])
set(pet_wetbulb_DIALOGUE_ENDINGS [=[
After every run of the dialogue: a normal end, the range message, a break
and an error line alike; also after
]=])
set(pet_wetbulb_EXAMPLE_RESULTS [=[
 H2O sat press (mb) at wet bulb temp =     20.64225
 H2O vapor pressure (mb) =   16.11833
 Ea (mm/d) =   9.56291
 E (mm/d) =    6.880476
 PET (mm/d) =                4.816333
]=])
set(pet_wetbulb_EXAMPLE_FAULT [=[
With 70 typed as
.I Tw
and the other answers as above, the line of the five values is followed by
.B "wet bulb temp. out of range"
and the program ends.
With 10 and 20 typed as
.I Ta
and
.I Tw
it ends after that line with
.BR "Error 5 at pgm\-ctr: 31" .
]=])
