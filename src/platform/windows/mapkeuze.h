#pragma once
// The folder and file choice of the file-exchange windows. On Windows these
// windows had a drive list, a folder list and a file list; here a folder box
// with a browse button and the list of the folder's files take their place,
// under the names the old controls had ("Drive1", "Dir1", "File1"). The window
// places the three widgets itself.

#include <QObject>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace qor {

class MapKeuze : public QObject {
    Q_OBJECT
public:
    // Makes the three widgets as children of `window`; the browse button shows
    // `bladerTekst`.
    MapKeuze(QWidget *window, const QString &bladerTekst);

    QLineEdit *mapVeld() const { return m_map; }
    QPushButton *bladeren() const { return m_bladeren; }
    QListWidget *bestanden() const { return m_bestanden; }

    QString map() const;            // trimmed
    void setMap(const QString &map); // shows its files
    // Which files the list shows ("*.udp", ...); empty: every file. Letter
    // case does not matter.
    void setPatronen(const QStringList &patronen);
    void vernieuwen();
    // The file chosen in the list with its folder; empty when none is chosen.
    QString gekozenBestand() const;

private:
    QLineEdit *m_map;
    QPushButton *m_bladeren;
    QListWidget *m_bestanden;
    QStringList m_patronen;
};

} // namespace qor
