#pragma once

// What a program's value fields may hold before it is sent or saved. The encoders turn a text
// that is no whole number into "FFFF", the mark of a value that is not programmed; a text typed
// or pasted as "-", "5-5" or "12.5" would go out as that mark. Here such a program cannot be
// encoded, as one with a value too large for its field cannot.

#include "controller/uQuorvelKonstanten.h"

#include <QString>

// A value field the encoders take as it stands: empty (or blanks only) and "FFFF" are "not
// programmed", a whole decimal number is its value.
bool WertLesbar(const QString &Text);

// The first field that holds a text that is no value, as its caption, ": " and the text in
// quotation marks (GV Temp/°C: "5-5"); empty when every field is readable. The proofing
// program's AB duration may also hold "-----" (not carried), and is not looked at while the
// 52-character layout leaves it out.
QString UngueltigesFeld(const TQorGaerProg &Prog);
QString UngueltigesFeld(const TQorNivorell &Prog);
QString UngueltigesFeld(const TQorWochPrg &Prog);

// The wire text, or the empty text when a field holds a text that is no value.
QString GaerProgGeprueft(const TQorGaerProg &Prog);
QString NivorellGeprueft(const TQorNivorell &Prog);
QString WochPrgGeprueft(const TQorWochPrg &Prog);
