/*
 * Checks a program's value fields before it is encoded. Each program kind is flattened into an
 * ordered list of caption/text pairs, and the first pair whose text fails WertLesbar is reported
 * as the caption with the text in quotation marks. The Geprueft functions call the encoder only
 * when nothing was reported. The order in which pairs are added decides which field is named when
 * several are wrong.
 */
#include "editors/uProgrammPruefung.h"

#include "support/Sammlung.h"
#include "support/uProgramm.h"

#include <QList>
#include <QPair>

namespace {

using Felder = QList<QPair<QString, QString>>;   // caption, text

// Scans in list order and stops at the first failure, so later bad fields stay unreported; an
// empty list yields the empty text.
QString ErstesUngueltiges(const Felder &F)
{
    for (const auto &[name, text] : F)
        if (!WertLesbar(text))
            return name + QStringLiteral(": \"") + text + QLatin1Char('"');
    return QString();
}

void Element(Felder &F, const QString &Vorne, const TQorProgElement &E, const QString &Temp, const QString &Feu,
             const QString &Zeit)
{
    // Always appends three pairs in the order temperature, humidity, duration, each caption
    // prefixed: "GV " and "Temp/°C" give "GV Temp/°C".
    F << qMakePair(Vorne + Temp, E.Temp) << qMakePair(Vorne + Feu, E.Feu) << qMakePair(Vorne + Zeit, E.Zeit);
}

} // namespace

bool WertLesbar(const QString &Text)
{
    qint32 wert = 0;
    // Only the emptiness test trims; "FFFF" must match exactly, so " FFFF" or "ffff" is left to
    // GanzzahlLesen. The read value itself is discarded.
    return Text.trimmed().isEmpty() || Text == QLatin1String("FFFF") || GanzzahlLesen(Text, wert);
}

QString UngueltigesFeld(const TQorGaerProg &Prog)
{
    const QString temp = QStringLiteral("Temp/°C"), feu = QStringLiteral("Feu/%"), dauer = QStringLiteral("Dauer/min");
    Felder f{{QStringLiteral("PrgNr."), Prog.Nr}};
    Element(f, QStringLiteral("Sch "), Prog.Sch, temp, feu, dauer);
    Element(f, QStringLiteral("GU "), Prog.GU, temp, feu, dauer);
    Element(f, QStringLiteral("GV "), Prog.GV, temp, feu, dauer);
    Element(f, QStringLiteral("GA "), Prog.GA, temp, feu, dauer);
    f << qMakePair(QStringLiteral("AB ") + temp, Prog.AB.Temp) << qMakePair(QStringLiteral("AB ") + feu, Prog.AB.Feu);
    // With the old layout flag off, or while the text is "-----", the AB duration is not checked
    // at all, so any text there passes.
    if (P().FirmwareAb352 && Prog.AB.Zeit != QLatin1String("-----"))
        f << qMakePair(QStringLiteral("AB ") + dauer, Prog.AB.Zeit);
    f << qMakePair(QStringLiteral("Backofenvorlauf"), Prog.Backofenvorlauf);
    return ErstesUngueltiges(f);
}

QString UngueltigesFeld(const TQorNivorell &Prog)
{
    Felder f{{QStringLiteral("PrgNr."), Prog.Nr}};
    // One triple per step, numbered from 1: step 0 gets captions "Phase1 Temp /°C" and so on.
    for (size_t k = 0; k < Prog.Schritte.size(); ++k)
        Element(f, QStringLiteral("Phase%1 ").arg(k + 1), Prog.Schritte[k], QStringLiteral("Temp /°C"),
                QStringLiteral("Feuchte /%"), QStringLiteral("Dauer"));
    return ErstesUngueltiges(f);
}

QString UngueltigesFeld(const TQorWochPrg &Prog)
{
    // Day captions follow the program's day order, "Mo" for index 0.
    static const char *const tage[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    Felder f;
    for (size_t d = 0; d < Prog.size(); ++d) {
        const QString tag = QString::fromLatin1(tage[d]) + QLatin1Char(' ');
        const TQorTagPrg &t = Prog[d];
        f << qMakePair(tag + QStringLiteral("PRG"), t.PRG) << qMakePair(tag + QStringLiteral("BetArt"), t.BetArt)
          << qMakePair(tag + QStringLiteral("EndTag"), t.EndTag) << qMakePair(tag + QStringLiteral("EndZeit"), t.EndZeit);
    }
    return ErstesUngueltiges(f);
}

QString GaerProgGeprueft(const TQorGaerProg &Prog)
{
    // An empty result means some field failed the check; the caller cannot tell which without
    // calling UngueltigesFeld again.
    return UngueltigesFeld(Prog).isEmpty() ? GaerProgZuHex(Prog) : QString();
}

QString NivorellGeprueft(const TQorNivorell &Prog)
{
    return UngueltigesFeld(Prog).isEmpty() ? NivorellZuHex(Prog) : QString();
}

QString WochPrgGeprueft(const TQorWochPrg &Prog)
{
    return UngueltigesFeld(Prog).isEmpty() ? WochPrgZuHex(Prog) : QString();
}
