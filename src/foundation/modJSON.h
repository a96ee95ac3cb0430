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

// Whether the text is one whole JSON document: strict JSON that ends where
// its value ends. The tolerant reader above reads "{\"id\":\"1015" (an answer
// cut short) as the id "1015" without a complaint; callers that take an id
// from a web answer check the answer with this first.
bool IsWholeJson(QStringView text);
