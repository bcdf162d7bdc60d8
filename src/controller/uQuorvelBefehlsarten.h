#pragma once

// The kinds of controller command. One row per kind says all that sets it apart: its keyword
// and constant, how a run begins (its first frame), which decoder takes its replies, the topics
// under which its result and its failure reach the windows, and its marks. The engine, the
// failure path, the abort and the result router ask this table and nothing else.

#include "controller/uQuorvelKonstanten.h"

#include <QString>

#include <span>

class QuorvelBefehl;
struct QuorvelDekoder;

// Topics of the results the windows are told of (ErgebnisVerteilen).
inline constexpr char TopicUhr[] = "QUORVELTIME";
inline constexpr char TopicGaerProg[] = "QORGAERPROG";
inline constexpr char TopicGaerListe[] = "QORGAERLISTE";
inline constexpr char TopicNivorell[] = "QORNIVORELL";
inline constexpr char TopicNivoListe[] = "QORNIVOLISTE";
inline constexpr char TopicWochProg[] = "QORWOCHPROG";
// The failure of a kind without a result topic: its text is the error.
inline constexpr char TopicQuorvelFehler[] = "QUORVELFEHLER";
// Progress of a list transfer: "RestoreFortschritt=<programs done>".
inline constexpr char TopicMeldung[] = "MELDUNG";

enum BefehlsMerkmal : quint8 {
    // The status poll: a failure is never tried again; of the failures in a row only the
    // second is reported. Its run leaves the service memo alone.
    Statusabfrage = 1,
    // A transfer of the list of ten programs: its run starts with the abort flag cleared.
    // (What ends it on an abort is the list decoders, by the list position they are given, and
    // the failure path, which ends any command so.)
    ListeMitAbbruch = 2,
    // The wait ends before the decoder runs; the tries start anew only when it accepts.
    EndetVorDekoder = 4,
    // The clock write reads the firmware first: its replies go to the firmware decoder until
    // that has sent the first clock block.
    FirmwareVorUhr = 8,
    // The abort: entering it asks the running list transfer to end; its queue line starts nothing.
    SetztAbbruch = 16,
};

struct QuorvelBefehlsArt
{
    const NeuerBefehl *Befehl;
    // Builds the first frame of a run; Zahl is the request's data as a whole number (0 when it
    // is none). Null: the kind cannot be started, and a request of it is refused.
    void (*ErsterSchritt)(QuorvelBefehl &Cmd, qint32 Zahl);
    // Hands the data of a checked reply to the kind's decoder in the service side's set; false
    // refuses the reply. Null where the kind never runs.
    bool (*Dekoder)(const QuorvelDekoder &D, const QString &Daten);
    // Topic of its result; null where the result is shown in the service window alone.
    const char *TopicErgebnis;
    // Topic after the last failed try: a kind with a result topic sends "SendNAK" under it, one
    // without sends the error text. Null: never given up (the status poll).
    const char *TopicFehler;
    // Line of the service memo after the last failed try; null for none.
    const char *FehlerMemo;
    quint8 Merkmale;
    // Frames of one program of a program transfer, single or list alike: a read writes the
    // program number and then reads blocks of four registers, a write sends one frame a field.
    // 0: the proofing layout's field count (GaerProgFelder); -1: no program transfer.
    qint32 ProgrammFrames = -1;

    bool Hat(BefehlsMerkmal M) const { return (Merkmale & M) != 0; }
    bool Startbar() const { return ErsterSchritt != nullptr; }
};

// All kinds, one per constant of AlleBefehle, in that order.
std::span<const QuorvelBefehlsArt> BefehlsArten();
// The kind of a keyword ("WPR") or of a constant's name ("Q_WochPrgRd"), upper or lower case;
// null when there is none.
const QuorvelBefehlsArt *BefehlsArtNachKennung(const QString &Kennung);
const QuorvelBefehlsArt *BefehlsArtNachName(const QString &Name);
// The frames of one program of the kind of this constant, as they are now (at least 1).
qint32 FramesJeProgramm(const NeuerBefehl &Befehl);
