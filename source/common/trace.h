// Diagnostic lines for whoever runs the program with DUVELIN_TRACE set (any value): refused
// browser loads and windows, and other decisions a user never sees but a developer may ask
// about. Without the variable nothing is written. The lines go to the standard error.
#pragma once

#include <string_view>

namespace duvelin {

// True when DUVELIN_TRACE is set; read once.
bool TraceEnabled();

// Writes "duvelin: " + the line to the standard error when tracing is on.
void Trace(std::string_view line);

}  // namespace duvelin
