// The model of the thread-local variables that the arithmetic reads on its hot path (the
// event state of every operation). A build may set it itself (-DPENMAN_TLS_MODEL= for the
// default model, to measure the difference with bench/capi_bench).
//
// Position-independent code, which the shared library of the C interface is made of,
// reaches a thread-local variable through a call of __tls_get_addr under the default
// (global-dynamic) model. The initial-exec model reads it at a fixed offset from the
// thread pointer instead: one load, as in a program. Its cost is a few bytes of the static
// TLS block that every thread has from its start, which the C library keeps spare for
// libraries loaded later (dlopen, as Python and R load an extension); the variables of
// this kind here are a flag and an event word.
#pragma once

#if !defined(PENMAN_TLS_MODEL)
#if defined(__ELF__) && (defined(__GNUC__) || defined(__clang__))
#define PENMAN_TLS_MODEL __attribute__((tls_model("initial-exec")))
#else
#define PENMAN_TLS_MODEL
#endif
#endif
