/*
 * Holds one row per command kind: its record, the first step that Ausfuehren runs, the decoder
 * that AntwortVerteilen calls with the service side's Dekoder table, two topics and an error name,
 * the flags, and the frames per program. Lookups by keyword or by name ignore case and return the
 * first matching row. A decoder calls its entry of the Dekoder table. An entry that nothing filled
 * accepts the reply and ends the wait, so the command still finishes.
 */
#include "controller/uQuorvelBefehlsarten.h"

#include "controller/uQuorvelBefehle.h"
#include "controller/uQuorvelEngine.h"
#include "support/uProgramm.h"

#include <algorithm>
#include <array>

namespace {

// An entry of the decoder set that nothing fills accepts the reply and ends the command.
bool Fertig()
{
    // Ends the wait with the tries reset when a service side exists, and accepts the reply either
    // way.
    if (QuorvelService *s = ServiceFensterHolen(QString()))
        s->FensterWarteZustand(0, true, false);
    return true;
}

bool Rufen(const std::function<bool(const QString &)> &F, const QString &Daten)
{
    return F ? F(Daten) : Fertig();
}

bool Rufen(const std::function<bool(qint32, const QString &)> &F, qint32 Position, const QString &Daten)
{
    return F ? F(Position, Daten) : Fertig();
}

// Program 1 to 10 of a list transfer whose programs take Frames frames each.
qint32 ListenPosition(qint32 Frames)
{
    // Example with 8 frames per program: blocks 1 to 8 are program 1 and block 17 is program 3.
    // The max keeps a frame count of 0 from dividing by zero.
    return (P().BlockNr - 1) / std::max<qint32>(1, Frames) + 1;
}

constexpr quint8 Keine = 0;
// Frames of one program: the number write and four blocks of a proofing program, the number
// write and seven blocks of a Nivorell program, its 25 fields; a proofing write follows the
// layout.
constexpr qint32 GaerLesen = 5;
constexpr qint32 NvLesen = 8;
constexpr qint32 NvSchreiben = 25;
// Zero stands for the proofing field count, which FramesJeProgramm then reads from
// P().GaerProgFelder.
constexpr qint32 GaerSchreiben = 0;

// The clock write opens with the firmware read, and AntwortVerteilen routes its replies to the
// firmware decoder until clock block 1 goes out.
const std::array<QuorvelBefehlsArt, AnzahlBefehle> Arten = {{
    {&Q_None, nullptr, nullptr, nullptr, nullptr, nullptr, Keine},
    {&Q_GaerRecSave,
     [](QuorvelBefehl &c, qint32) { c.GaerProgBlockLesen(1, 1); },
     [](const QuorvelDekoder &d, const QString &x) { return Rufen(d.GaerLesenAntwort, ListenPosition(FramesJeProgramm(Q_GaerRecSave)), x); },
     TopicGaerListe, TopicGaerListe, "GaerRecordError", ListeMitAbbruch, GaerLesen},
    {&Q_GaerRecRest,
     [](QuorvelBefehl &c, qint32) { c.GaerProgBlockSenden(1, c.Daten, 1); },
     [](const QuorvelDekoder &d, const QString &x) {
         // List decoders get the program, 1 to 10, that the block number falls in; single-program
         // decoders get 0.
         return Rufen(d.GaerSendenAntwort, ListenPosition(FramesJeProgramm(Q_GaerRecRest)), x);
     },
     TopicGaerListe, TopicGaerListe, "GaerRecordError", ListeMitAbbruch, GaerSchreiben},
    {&Q_NVRecSave,
     [](QuorvelBefehl &c, qint32) { c.NivorellBlockLesen(1, 1); },
     [](const QuorvelDekoder &d, const QString &x) { return Rufen(d.NvLesenAntwort, ListenPosition(FramesJeProgramm(Q_NVRecSave)), x); },
     TopicNivoListe, TopicNivoListe, "Nivorell-Record-Error", ListeMitAbbruch, NvLesen},
    {&Q_NVRecRest,
     [](QuorvelBefehl &c, qint32) { c.NivorellBlockSenden(1, c.Daten, 1); },
     [](const QuorvelDekoder &d, const QString &x) { return Rufen(d.NvSendenAntwort, ListenPosition(FramesJeProgramm(Q_NVRecRest)), x); },
     TopicNivoListe, TopicNivoListe, "Nivorell-Record-Error", ListeMitAbbruch, NvSchreiben},
    {&Q_RSCancel, nullptr, nullptr, nullptr, nullptr, nullptr, SetztAbbruch},
    {&Q_Status,
     [](QuorvelBefehl &c, qint32) { c.StatusLesen(); },
     [](const QuorvelDekoder &d, const QString &x) { return Rufen(d.StatusAntwort, x); },
     nullptr, nullptr, nullptr, Statusabfrage | EndetVorDekoder},
    {&Q_GaerProgRd,
     [](QuorvelBefehl &c, qint32 n) { c.GaerProgBlockLesen(quint8(n), 1); },
     [](const QuorvelDekoder &d, const QString &x) { return Rufen(d.GaerLesenAntwort, 0, x); },
     TopicGaerProg, TopicGaerProg, "GaerProgrammError", Keine, GaerLesen},
    {&Q_GaerProgWr,
     [](QuorvelBefehl &c, qint32) { c.GaerProgBlockSenden(0, c.Daten, 1); },
     [](const QuorvelDekoder &d, const QString &x) { return Rufen(d.GaerSendenAntwort, 0, x); },
     TopicGaerProg, TopicGaerProg, "GaerProgrammError", Keine, GaerSchreiben},
    {&Q_NivorellRd,
     [](QuorvelBefehl &c, qint32 n) { c.NivorellBlockLesen(quint8(n), 1); },
     [](const QuorvelDekoder &d, const QString &x) { return Rufen(d.NvLesenAntwort, 0, x); },
     TopicNivorell, TopicNivorell, "NivorellError", Keine, NvLesen},
    {&Q_NivorellWr,
     [](QuorvelBefehl &c, qint32) { c.NivorellBlockSenden(0, c.Daten, 1); },
     [](const QuorvelDekoder &d, const QString &x) { return Rufen(d.NvSendenAntwort, 0, x); },
     TopicNivorell, TopicNivorell, "NivorellError", Keine, NvSchreiben},
    {&Q_WochPrgRd,
     [](QuorvelBefehl &c, qint32) { c.WochPrgBlockLesen(1); },
     [](const QuorvelDekoder &d, const QString &x) { return Rufen(d.WoPrgLesenAntwort, x); },
     TopicWochProg, TopicWochProg, "WochProgrammError", Keine},
    {&Q_WochPrgWr,
     [](QuorvelBefehl &c, qint32) { c.WochPrgBlockSenden(c.Daten, 1); },
     [](const QuorvelDekoder &d, const QString &x) { return Rufen(d.WoPrgSendenAntwort, x); },
     TopicWochProg, TopicWochProg, "WochProgrammError", Keine},
    // The controller has no clock read.
    {&Q_TimeRd, nullptr, nullptr, nullptr, nullptr, nullptr, Keine},
    {&Q_TimeWr,
     [](QuorvelBefehl &c, qint32) { c.FirmwareLesen(1); },
     [](const QuorvelDekoder &d, const QString &x) { return Rufen(d.ZeitSendenAntwort, x); },
     TopicUhr, TopicUhr, "TimeError", FirmwareVorUhr},
    {&Q_FirmWare,
     [](QuorvelBefehl &c, qint32) {
         // Clearing the flag makes a lone firmware read end its wait in FirmwareAntwort instead of
         // going on to a clock write.
         P().UhrNachFirmware = false;
         c.FirmwareLesen(1);
     },
     [](const QuorvelDekoder &d, const QString &x) {
         // The firmware slot returns an integer, and only a value above zero counts as accepted.
         return d.FirmwareAntwort ? d.FirmwareAntwort(x) > 0 : Fertig();
     },
     nullptr, TopicQuorvelFehler, nullptr, Keine},
    {&Q_Stoer,
     [](QuorvelBefehl &c, qint32 n) { c.StoerungLesen(n); },
     [](const QuorvelDekoder &d, const QString &x) { return Rufen(d.StoerAntwort, x); },
     nullptr, TopicQuorvelFehler, nullptr, EndetVorDekoder},
}};

const QuorvelBefehlsArt *Suchen(const QString &Text, QString NeuerBefehl::*Feld)
{
    // Feld picks which record field is compared, the name or the keyword.
    for (const QuorvelBefehlsArt &a : Arten)
        if (QString::compare(a.Befehl->*Feld, Text, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

} // namespace

std::span<const QuorvelBefehlsArt> BefehlsArten()
{
    // The span views the static table and stays valid for the program's whole run.
    return Arten;
}

const QuorvelBefehlsArt *BefehlsArtNachKennung(const QString &Kennung)
{
    return Suchen(Kennung, &NeuerBefehl::Befehl);
}

const QuorvelBefehlsArt *BefehlsArtNachName(const QString &Name)
{
    return Suchen(Name, &NeuerBefehl::Name);
}

qint32 FramesJeProgramm(const NeuerBefehl &Befehl)
{
    const QuorvelBefehlsArt *art = BefehlsArtNachName(Befehl.Name);
    // Example: a Nivorell read gives 8 and an unknown name gives 1. A proofing write gives
    // P().GaerProgFelder, at least 1, or 1 while no program object exists.
    const qint32 frames = art ? art->ProgrammFrames : -1;
    if (frames == 0 && ProgrammVorhanden())
        return std::max<qint32>(1, P().GaerProgFelder);
    return std::max<qint32>(1, frames);
}
