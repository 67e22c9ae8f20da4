#pragma once
// The names of a result run: the race's result name, the list text files
// under "\output" and the document titles that a PDF printer takes as its
// file name.

#include <QString>

namespace qor::uitslagnamen {

// The result name of a race: race code + "-" + the trimmed race name when the
// trimmed code has exactly three characters and the trimmed name does not
// begin with it; otherwise the trimmed race name.
QString uitslagnaam(const QString &wedvluchtcode, const QString &wedvlucht);

// The race code, or the kept one (`bewaardecode` of three characters) when
// the current one is empty.
QString wedvluchtcode(const QString &code, const QString &bewaardecode);

// Puts the kept race code back when the current one is empty, then sets
// `wedvluchtnaam` by the rule; with `afkappen` cut to its first 12
// characters.
void wedvluchtnaamZetten(bool afkappen = false);

// "\output\" + org3 + "-" + name + suffix in the program folder.
QString lijstbestand(const QString &organisatie, const QString &naam, const QString &achtervoegsel);
// The list's document: the name of its text file with ".pdf" (org3 + "-" +
// name + suffix), so that the PDF and the text of one list go together.
QString documenttitel(const QString &organisatie, const QString &naam, const QString &achtervoegsel);
// The announcement of one race of an organisation, beside that race's
// lists: "\output\" + org3 + "-" + name + "-mededeling.txt".
QString mededelingbestand(const QString &organisatie, const QString &naam);

} // namespace qor::uitslagnamen
