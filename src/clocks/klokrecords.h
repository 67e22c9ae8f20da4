#pragma once
// The records the clocks send, taken by checked decoders. Many answers carry
// no check byte per record, and a byte lost or gained inside one record
// shifts every record after it: each record kind of each make has one
// decoder that takes its bytes and gives either the record in its form or
// the reason it is refused. An answer with one record refused is refused
// whole, with a message that names the answer and the record; nothing of it
// is stored and the user reads again.
//
// The shared checks of a fixed-width record live here once (`Vormcontrole`);
// the decoders of the makes sit beside their readers (tauris.h, atis.h,
// unikon.h, bricon.h, megasysrecords.h).

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

namespace qor::clocks {

// What a checked decoder gives: the record, or why it is refused.
template <class T>
class Gecontroleerd {
public:
    Gecontroleerd(T record) : m_record(std::move(record)) {}
    static Gecontroleerd geweigerd(QString reden)
    {
        Gecontroleerd g;
        g.m_reden = std::move(reden);
        return g;
    }
    explicit operator bool() const { return m_record.has_value(); }
    const T &operator*() const { return *m_record; }
    T &operator*() { return *m_record; }
    const T *operator->() const { return &*m_record; }
    T *operator->() { return &*m_record; }
    // Why the record was refused; empty for a record in form.
    const QString &reden() const { return m_reden; }

private:
    Gecontroleerd() = default;
    std::optional<T> m_record;
    QString m_reden;
};

// The form checks of one fixed-width record (positions from 1). The first
// check that fails keeps its reason; later checks then pass without a look.
class Vormcontrole {
public:
    explicit Vormcontrole(const QByteArray &record) : m_r(record) {}

    // Exactly `n` characters.
    Vormcontrole &lengte(int n);
    // At least `n` characters (a layout that may carry more).
    Vormcontrole &minstens(int n);
    // Decimal digits only at `van`..`tot`.
    Vormcontrole &cijfers(int van, int tot, const char *veld);
    // Digits, or blanks only.
    Vormcontrole &cijfersOfLeeg(int van, int tot, const char *veld);
    // Hexadecimal digits, or blanks only.
    Vormcontrole &hexOfLeeg(int van, int tot, const char *veld);
    // Letters or blanks only.
    Vormcontrole &letters(int van, int tot, const char *veld);
    // One of the characters of `toegestaan` at `positie`.
    Vormcontrole &een(int positie, const char *toegestaan, const char *veld);
    // A condition of the caller's, with its reason.
    Vormcontrole &eis(bool goed, const QString &reden);
    // A moment the record gives must be a real one; `gegeven` false (the
    // record holds none) passes.
    Vormcontrole &moment(const QDateTime &m, const char *veld, bool gegeven = true);

    bool ok() const { return m_reden.isEmpty(); }
    const QString &reden() const { return m_reden; }
    // The text at `van`..`tot` (blanks where the record is short).
    QByteArray deel(int van, int tot) const;

private:
    Vormcontrole &weiger(const QString &reden);
    const QByteArray &m_r;
    QString m_reden;
};

// The most days a pigeon can be basketed before its race's release: the
// longest international races basket five or six days ahead. A basketing
// date further back, like one after the release, is no basketing of this
// race (a shifted byte makes such dates).
constexpr int basketingMaxDagen = 10;
// A basketing time `inkorf` of a race released at `losdatum` (unknown:
// nothing to check) lies within what the calendar allows.
void inkorftijdBinnenWedvlucht(Vormcontrole &v, const QDateTime &inkorf, const QDateTime &losdatum);

// Day, month, hour, minute and second as 2 digits each (10 characters,
// `volgorde` "dMhms") or another order of those five; invalid when no date.
QDateTime klokmoment(const QByteArray &tienCijfers, int jaar, const char *volgorde = "dMhms");

// The message that refuses a clock's answer: `antwoord` names the answer
// (the command and what it holds), `reden` the record that broke (its kind
// and number) and why.
QString antwoordGeweigerd(const QString &antwoord, const QString &reden);
inline const char *const AntwoordGeweigerdTitel = "Wedvluchtgegevens inlezen";

} // namespace qor::clocks
