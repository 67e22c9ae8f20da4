#pragma once
// The lists of the results run that need no result (the total statements,
// the basket list, the clock statement) and the statement of changes after
// claims, registered with the run of the results window.

#include <QList>
#include <QString>

class QIODevice;
class QWidget;

namespace qor {

struct Lijstcontext;

// Each list's heading names the race `wedvluchtnaam`.
// "Mandenlijst": asks the basket, writes the text file when one is given,
// prints when `printen` as `document` (empty: the title the results run set
// for it). Also the basketing window's "Print mandenlijst", which names it
// itself. Each list below returns why it wrote nothing, empty when it wrote.
QString printmandenlijst(QWidget *parent, QIODevice *bestand, bool printen, const QString &wedvluchtnaam,
                         const QString &document = QString());
// "Klokkenstaat" of the current organisation.
QString klokkenstaat(QWidget *parent, QIODevice &bestand, bool printen, const QString &wedvluchtnaam);
// The total statements ("Verzamelstaat per vereniging" or "Totaalstaat per
// liefhebber") of the organisation rows given, one after another in the file
// and, when printing, each from a new page in one print job of `kopieen`
// copies.
QString printtotaalstaat(QWidget *parent, QIODevice &bestand, bool printen, const QString &wedvluchtnaam,
                         const QList<int> &organisatierijen, bool perDeelnemer, int kopieen);
// "Overzicht wijzigingen na reclamatie" of the current organisation.
QString TESTRECLAME(QWidget *parent, QIODevice &bestand, bool printen, const QString &wedvluchtnaam,
                    qint64 aantalduiven);

// Registers the lists above and the total statements with the run.
void registreerTotaallijsten();

} // namespace qor
