#pragma once
// The keys of a table bound to the commands of its window (Insert adds a row,
// Delete removes one, F11/F12 step back and forth, End closes...): one helper
// that every table window uses, so the member, club, form, basketing and
// arrivals tables handle their keys alike. A bound key is taken before the
// table's own handling; every other key reaches the table as usual.

#include <QObject>

#include <functional>
#include <initializer_list>
#include <utility>

class QWidget;

namespace qor {

using Toetsactie = std::pair<int, std::function<void()>>;   // Qt::Key and its command

class Tabeltoetsen : public QObject {
    Q_OBJECT
public:
    // Binds the keys on `tabel`; lives as long as the table.
    Tabeltoetsen(QWidget *tabel, std::initializer_list<Toetsactie> acties);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<Toetsactie> m_acties;
};

// Shorthand: binds the keys on `tabel`.
void toetsenKoppelen(QWidget *tabel, std::initializer_list<Toetsactie> acties);

} // namespace qor
