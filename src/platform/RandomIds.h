#pragma once

#include <QString>

namespace platform {

// Random texts for ids, keys and passwords, drawn from the system's secure
// generator (never seeded from the clock). The ids of company accounts,
// subcontractors and contact persons, and the subcontractors' portal passwords,
// are such texts of 10 characters; their uniqueness is not checked.
//
// The classic alphabet for them is 76 characters: the digits, the signs
// ! @ # $ % ^ & * ( ) + < > ? and the lower- and upper-case letters. "^", "#"
// and "@" separate fields in stored texts, so new texts leave those three out
// and draw from the other 73 (idAlphabet()).

// The characters makeRandomKey and makeRandomText draw from.
QString idAlphabet();

// A company account's key (`contractor_id`): `length` characters of idAlphabet().
QString makeRandomKey(int length);

// A subcontractor's id or portal password, or a contact person's id made in the
// subcontractor forms: `length` characters of idAlphabet().
QString makeRandomText(int length);

// A contact person's id made in the view window: `length` characters of the 36
// digits and capital letters "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ".
QString makeRandomDigitsCapitals(int length);

} // namespace platform
