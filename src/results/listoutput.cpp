/*
 * Sends list lines to the text file and, when printing is on, to the printer as well.
 */
#include "results/listoutput.h"

#include "platform/codec.h"

#include <QIODevice>

namespace qor::uitslag {

void Lijstuitvoer::tekst(const QString &regel)
{
    // Without an open file the line is dropped silently.
    if (m_tekst && m_tekst->isOpen())
        m_tekst->write(codec::toCp1252(regel) + QByteArrayLiteral("\r\n"));
}

int Lijstuitvoer::instellen(const QString &testregel, int blokgrootte, int kopregels, int grootte)
{
    const int n = m_printer ? m_printer->instellen(testregel, blokgrootte, kopregels, grootte) : kRegelsZonderPrinter;
    // Callers get a positive page length even when the printer reports zero or less.
    return n > 0 ? n : kRegelsZonderPrinter;
}

void Lijstuitvoer::beide(const QString &regel)
{
    if (Lijstprinter *p = printer())
        p->regel(regel);
    tekst(regel);
}

void Lijstuitvoer::nieuwePagina()
{
    if (Lijstprinter *p = printer())
        p->nieuwePagina();
    tekst(QString(kFormfeed));
}

} // namespace qor::uitslag
