// The checked decoders of every make's record kinds side by side: a record
// in form passes; one character short, one too long, or garbled where the
// layout holds digits, a ring or a time, it is refused with a reason.

#include "clocks/atis.h"
#include "clocks/bricon.h"
#include "clocks/frames.h"
#include "clocks/megasysrecords.h"
#include "clocks/support_atis.h"
#include "clocks/support_bricon.h"
#include "clocks/support_megasys.h"
#include "clocks/support_tauris.h"
#include "clocks/support_unikon.h"
#include "clocks/tauris.h"
#include "clocks/unikon.h"

#include <QtTest>

#include <functional>
#include <map>

using namespace qor::clocks;

namespace {

// Fixed moments, so that no row depends on today's date. The Tauris pigeon's basketing (17 May
// 18:30) and arrival (18 May 14:12:30) both fall between them.
const QDateTime Zet(QDate(2024, 5, 17), QTime(6, 30));
const QDateTime Mklok(QDate(2024, 5, 18), QTime(20, 30));

// A decoder as the table calls it: the reason it refuses, empty when the
// record is in form.
using Decoder = std::function<QString(const QByteArray &)>;

// Works for any decoder result that converts to bool and has reden(). A refusal without a text
// comes back as "?", so an empty string can only mean that the record was accepted.
template <class G>
QString reden(const G &g)
{
    return g ? QString() : (g.reden().isEmpty() ? QStringLiteral("?") : g.reden());
}

// The keys must equal the names in vorm_data letter for letter: vorm looks them up with at(),
// which throws on an unknown name. The map is built once, at the first call.
const std::map<QString, Decoder> &decoders()
{
    // The Bricon decoders take text. fromLatin1 turns each byte into exactly one character, so a
    // record one byte short or long stays so after the conversion.
    static const std::map<QString, Decoder> d{
        {"tauris duif", [](const QByteArray &r) { return reden(taurisDuifrecord(r, 2024, Zet, Mklok)); }},
        {"tauris poulelijst", [](const QByteArray &r) { return reden(taurisPoulerecord(r)); }},
        {"atis duif", [](const QByteArray &r) { return reden(atis::duifframe(r)); }},
        {"atis poulelijst", [](const QByteArray &r) { return reden(atis::poulelijst(r)); }},
        {"unikon kop", [](const QByteArray &r) { return reden(unikon::kop(r)); }},
        {"unikon poulelijst", [](const QByteArray &r) { return reden(unikon::poulelijst(r)); }},
        {"unikon duif", [](const QByteArray &r) { return reden(unikon::duif(r)); }},
        {"bricon poulestaat", [](const QByteArray &r) { return reden(bricon::pouleregel(QString::fromLatin1(r))); }},
        {"bricon klok", [](const QByteArray &r) { return reden(bricon::klokregel(QString::fromLatin1(r))); }},
        {"bricon duif", [](const QByteArray &r) { return reden(bricon::duifregel(QString::fromLatin1(r))); }},
        {"megasys wedvlucht", [](const QByteArray &r) { return reden(megasysRace(r, 2024)); }},
        {"megasys poulelijst", [](const QByteArray &r) { return reden(megasysPoule(r)); }},
        {"megasys duif", [](const QByteArray &r) { return reden(megasysRaceDuif(r, 2024)); }},
    };
    return d;
}

// Builds one whole race message with a single pigeon and a single pool list, from which vorm_data
// cuts its two Tauris records.
QByteArray taurisRace()
{
    clocksim::TaurisTestduif d;
    d.ring = taurisringBytes("V", "24", "NL", "5032176", {}, true)->left(7);
    d.inkorf = clocksim::taurisTijd(17, 5, 18, 30, 0);
    d.aankomst = clocksim::taurisTijd(18, 5, 14, 12, 30, true);
    return clocksim::taurisRace(1234, 42, "JANSEN", 3, Zet, Mklok.addSecs(5), Mklok, {d}, {{3, 2, 0, 1, {2}}}, 1);
}

// Positions count from 1, as in a record layout: position 3 changes r[2]. The position must lie
// within the record. The record is taken by value, so the caller's own stays in form for the other
// rows.
QByteArray gezet(QByteArray r, int positie, char c)
{
    r[positie - 1] = c;
    return r;
}

} // namespace

class TestKlokrecords : public QObject {
    Q_OBJECT

private slots:
    // Lays out three rows per kind, plus a garbled one where the kind has a position for it: 13
    // kinds give 39 rows and 12 garbled ones, 51 in all. A new kind needs an entry here and a
    // decoder under the same name.
    void vorm_data()
    {
        QTest::addColumn<QString>("soort");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("goed");
        // Each kind: the record in form, and where garbling shows (the
        // position of a digit, a ring or a time of its layout).
        struct Soort {
            const char *naam;
            QByteArray record;
            int positie;    // 0: the layout has nothing to garble
            // Where this is itself a digit, a test for digits alone would let it pass; the refusal
            // then has to come from the value, as with month 95.
            char teken;
        };
        const QByteArray tauris = taurisRace();
        // In the Tauris message the pigeon takes offsets 70 to 93 and the pool list 95 to 122; the
        // byte at 94 belongs to neither cut. A second pigeon in taurisRace would shift the pool
        // list and break these offsets.
        const QList<Soort> soorten{
            {"tauris duif", tauris.mid(70, 24), 3, char(0xFF)},   // ring group 1 taken
            {"tauris poulelijst", tauris.mid(70 + 24 + 1, 28), 0, 0},
            {"atis duif",
             Adresframe{'l', '!', 'L',
                        qortest::atis::duif(24, 8172635, false, 1, "0518141230", 1, "0A1B2C3D",
                                            QDateTime(QDate(2024, 5, 17), QTime(18, 30)))}
                 .bytes(),
             14, 'x'},
            {"atis poulelijst", qortest::atis::poulelijst({2, 1}, 0, 2), 5, 'x'},
            {"unikon kop", qortest::unikon::kop("12340042", 1, "BOURGES", "A24"), 21, '9'},   // month 95
            {"unikon poulelijst", qortest::unikon::poulelijst(1, 2, 0, {1}), 10, 'x'},
            {"unikon duif", qortest::unikon::duif("NL2408172635", false, "0A1B2C3D", "1830001705", "1412301805", 1),
             8, 'x'},
            {"bricon poulestaat", qortest::bricon::pouleregel(1, {2, 1}).toLatin1(), 20, 'x'},
            {"bricon klok", qortest::bricon::klokregel("1705063000", "1805203000", "1805203005").toLatin1(), 26, '7'},
            {"bricon duif", qortest::bricon::duifregel("24", "853172", "1805141230", "1705183000").toLatin1(), 25, 'x'},
            {"megasys wedvlucht", clocksim::raceRecord("12340042", "A24BOURGES"), 11, 'x'},
            {"megasys poulelijst", clocksim::pouleRecord(1, 2, 0, {2, 1}), 20, 'x'},
            {"megasys duif",
             clocksim::raceduifRecord(3, 24, "5032176", '2', "0A1B2C3D", "1705183000", "1805141230", 1), 48, '9'},
        };
        for (const Soort &s : soorten) {
            // The kind's name is part of the row's name, so a failure shows which decoder and
            // which variant it was.
            QTest::addRow("%s: goed", s.naam) << s.naam << s.record << true;
            QTest::addRow("%s: kort", s.naam) << s.naam << s.record.chopped(1) << false;
            // The extra character is a plain '0' behind an otherwise good record, so the length is
            // what gives it away.
            QTest::addRow("%s: lang", s.naam) << s.naam << s.record + '0' << false;
            // Position 0 would make gezet write in front of the record, so such a kind gets no
            // garbled row.
            if (s.positie > 0)
                QTest::addRow("%s: rommel", s.naam) << s.naam << gezet(s.record, s.positie, s.teken) << false;
        }
    }
    void vorm()
    {
        QFETCH(QString, soort);
        QFETCH(QByteArray, record);
        QFETCH(bool, goed);
        const QString waarom = decoders().at(soort)(record);
        // Both ways of failing are told apart: a good record that was refused shows the decoder's
        // reason, a bad one that was accepted shows "not refused".
        QVERIFY2(waarom.isEmpty() == goed, qPrintable(waarom.isEmpty() ? QStringLiteral("not refused") : waarom));
    }
};

// Only byte arrays and strings are handled, so a main without a GUI is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestKlokrecords)
#include "tst_klokrecords.moc"
