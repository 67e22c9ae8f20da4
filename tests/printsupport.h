#pragma once
// Printers of a test, put in place of the system's: every job a printer takes
// is written as the PDF file "<printer>-<n>.pdf" in `map`, so that a test
// reads back what reached paper. A printer can refuse its jobs.

#include "platform/windows/pageprinter.h"

#include <QPdfWriter>

#include <memory>

namespace qortest {

class TestPrinters : public qor::Printerstelsel {
public:
    QStringList namen;       // the printers that are there
    QString map;             // where their jobs land
    bool weigeren = false;   // every printer refuses the next jobs
    QStringList jobs;        // the files of the jobs taken, in order
    QStringList documenten;  // the document of every job offered
    QList<int> kopieen;      // the copies asked of every job offered

    QStringList printers() const override { return namen; }
    std::unique_ptr<QPagedPaintDevice> apparaat(const QString &printer, const QString &document,
                                                int copies) override
    {
        documenten << document;
        kopieen << copies;
        if (weigeren)
            return nullptr;
        const QString file = map + QLatin1Char('/') + printer + QLatin1Char('-') + QString::number(jobs.size() + 1)
            + QStringLiteral(".pdf");
        jobs << file;
        return std::make_unique<QPdfWriter>(file);
    }
};

// Installs test printers for the life of the guard.
struct TestPrintersGuard {
    std::shared_ptr<TestPrinters> printers = std::make_shared<TestPrinters>();
    TestPrintersGuard(const QStringList &namen, const QString &map)
    {
        printers->namen = namen;
        printers->map = map;
        qor::setPrinterstelsel(printers);
    }
    ~TestPrintersGuard() { qor::setPrinterstelsel(nullptr); }
    TestPrintersGuard(const TestPrintersGuard &) = delete;
    TestPrintersGuard &operator=(const TestPrintersGuard &) = delete;
};

} // namespace qortest
