#pragma once
// Helpers of the results lists' tests: a printer that records what it is
// given, the lines of a list's text file, and the comparison with a
// reference file (QOR_REFERENTIES_SCHRIJVEN=1 writes the references anew).

#include "results/listoutput.h"

#include <QByteArray>
#include <QStringList>

namespace qortest {

struct Telprinter : qor::uitslag::Lijstprinter {
    int regels = 60;
    QStringList gedrukt;
    int paginas = 1;
    int instellen(const QString &, int, int, int) override { return regels; }
    void kop(const QString &r) override { gedrukt << r; }
    void regel(const QString &r) override { gedrukt << r; }
    void leeg() override {}
    void gecentreerd(const QString &r) override { gedrukt << r; }
    void nieuwePagina() override { ++paginas; }
    int pagina() const override { return paginas; }
    void lettertype(double, bool) override {}
    void standaard() override {}
};

// The CR LF lines of Windows-1252 bytes.
QStringList lijstregels(const QByteArray &bytes);

// Compares `gemaakt` with tests/data/<map>/<naam>, line by line first so
// that a difference names its line.
void vergelijkMetReferentie(const QByteArray &gemaakt, const QString &naam,
                            const QString &map = QStringLiteral("results"));

} // namespace qortest
