#pragma once
// The printer side of the results lists on the program's page printer: the
// page set-up of the list (font, size and boldness of the options), lines one
// line height apart from the left margin.

#include "results/listoutput.h"

namespace qor {

class Paginaprinter : public uitslag::Lijstprinter {
public:
    int instellen(const QString &testregel, int blokgrootte, int kopregels, int grootte = 0) override;
    void kop(const QString &regel) override;
    void regel(const QString &regel) override;
    void leeg() override;
    void gecentreerd(const QString &regel) override;
    void nieuwePagina() override;
    int pagina() const override;
    void lettertype(double grootte, bool vet) override;
    void standaard() override;

private:
    double m_links = 0, m_boven = 0, m_hoogte = 0;
};

} // namespace qor
