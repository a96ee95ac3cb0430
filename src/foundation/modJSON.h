#pragma once

#include "foundation/JsonValue.h"

#include <QString>
#include <QStringView>

// Reads the JSON text of a web answer, tolerantly: single-quoted strings,
// unquoted keys, missing commas, comments and parentheses between tokens are
// accepted. Gives a dictionary when the first significant character is "{",
// a list when it is "[", and the empty value (nothing) otherwise. It never
// fails: bad input leaves a line in the diagnostics and a partial result.
//
// diagnostics, when given, receives the reader's notes for this parse, each
// line ended by CR LF ("Invalid JSON" alone when the text is no JSON at all).
JsonValue ParseJson(QStringView text, QString *diagnostics = nullptr);
