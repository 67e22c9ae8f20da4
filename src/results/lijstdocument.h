#pragma once
// The common form of the results run's lists: a list is made as pages of
// text lines first, then written to its text file (a line holding only the
// form-feed character between two pages) and, when asked, printed one line
// height apart from the top margin of each page. Building the pages is plain
// text work, so that a list reads the same in the file, on paper and in a test.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace qor::lijsten {

using Pagina = QStringList;
using Document = QList<Pagina>;

// The "@" fields of the layouts: right-aligned in n places ("@@@@"), or
// left-aligned ("!@@@@"); a longer text is written whole.
QString rechts(const QString &tekst, int n);
QString links(const QString &tekst, int n);
// A number right-aligned in n places by a number pattern ("####0.00").
QString getal(double waarde, const QString &patroon, int n);
// Cents as euros by a number pattern, right-aligned in n places.
QString euro(qint64 centen, const QString &patroon, int n);

// The text form of a document (Windows-1252, as the files other stations
// read): the lines of every page, CR LF after each,
// and a line holding the form-feed character (code 12) between two pages.
QByteArray tekstvorm(const Document &document);
// Appends the text form to an open file; false when it could not be written.
bool schrijven(QIODevice &bestand, const Document &document);

// The heading values most lists share.
struct Kop {
    QString organisatie;   // trimmed name of the organisation level
    QString wedvlucht;     // the result name of the race
    QDateTime losdatum;
};

// The printed name of a member ("Naam op uitslag", else "Naam"), trimmed,
// from the member store; `gevonden` tells whether the member is there.
QString lidnaam(const QString &lidnr, bool *gevonden = nullptr);

} // namespace qor::lijsten
