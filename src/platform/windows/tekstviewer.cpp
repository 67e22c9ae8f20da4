#include "platform/windows/tekstviewer.h"

#include "platform/codec.h"
#include "platform/windows/dialogs.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor::tekstviewer {

Toon &seam()
{
    static Toon toon;
    return toon;
}

std::optional<QString> lees(const QString &pad)
{
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return codec::decodeText(f.readAll());
}

bool tonen(QWidget *parent, const QString &pad, const QString &titel)
{
    const std::optional<QString> tekst = lees(pad);
    if (!tekst) {
        msgbox(QStringLiteral("Het bestand ") + QDir::toNativeSeparators(pad)
                   + QStringLiteral(" kan niet worden gelezen."),
               MsgIcon::Exclamation, titel);
        return false;
    }
    if (seam()) {
        seam()(pad, titel, *tekst);
        return true;
    }

    QDialog venster(parent);
    venster.setObjectName(QStringLiteral("Tekstviewer"));
    venster.setWindowTitle(titel);
    auto *plek = new QLabel(QDir::toNativeSeparators(pad), &venster);
    plek->setObjectName(QStringLiteral("Bestandspad"));
    plek->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *inhoud = new QPlainTextEdit(&venster);
    inhoud->setObjectName(QStringLiteral("Tekst"));
    inhoud->setReadOnly(true);
    // Lists and exchange files are written in fixed columns.
    inhoud->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    inhoud->setLineWrapMode(QPlainTextEdit::NoWrap);
    inhoud->setPlainText(*tekst);
    auto *sluiten = new QPushButton(QStringLiteral("Sluiten"), &venster);
    sluiten->setObjectName(QStringLiteral("Sluiten"));
    QObject::connect(sluiten, &QPushButton::clicked, &venster, &QDialog::accept);
    auto *kolom = new QVBoxLayout(&venster);
    kolom->addWidget(plek);
    kolom->addWidget(inhoud, 1);
    kolom->addWidget(sluiten, 0, Qt::AlignRight);
    inhoud->setFocus();
    venster.setWindowState(venster.windowState() | Qt::WindowMaximized);
    venster.exec();
    return true;
}

} // namespace qor::tekstviewer
