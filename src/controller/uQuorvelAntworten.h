#pragma once

// Reply decoders of the status, fault, firmware and clock commands. They keep the fault state
// and the firmware read, queue the fault reads and tell the windows what to show through the
// signals below; results for the main window leave through the engine's ErgebnisVerteilen.

#include "controller/uQuorvelEngine.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <array>
#include <functional>


// One status reply as the windows show it.
struct StatusWerte
{
    QString DatumZeit;       // weekday_dd.mm.yyyy_hh:mm_summer flag (service window)
    QString DatumZeitText;   // dd.mm.yyyy_hh:mm with ", Sommer" or ", Winter" (main window)
    QString AnzStoer;        // fault count, mode and phase words as received
    QString AktBetr;
    QString AktUBetr;
    QString AktBetrText;     // "3:GV-Dauerbetrieb"
    QString AktUBetrText;    // "4:Gären"
    QString ProgNr;
    QString PrgName;         // "GärPrg_5", "Nivorell_5"
    QString IstT;
    QString SollT;
    QString IstF;
    QString SollF;
    QString DrehVerd;
    // False when a relay word is no hex text; Relais then says nothing.
    bool RelaisGueltig = false;
    // Bit i is output i: bits 0..9 of the first relay word, then bits 0..7 of the second.
    quint32 Relais = 0;

    bool Ausgang(int i) const { return (Relais >> i) & 1u; }
};
Q_DECLARE_METATYPE(StatusWerte)

class QuorvelAntworten : public QuorvelAntwortDekoder
{
    Q_OBJECT
public:
    explicit QuorvelAntworten(QuorvelService *service);
    ~QuorvelAntworten() override;

    // Enters the status, fault, firmware and clock decoders in the service side's table.
    void Einsetzen();

    bool StatusAntwort(const QString &Daten);
    // Queues the fault reads when the count is new, or the same for more than 20 minutes.
    void StoerungenPruefen(const QString &Anzahl);
    bool StoerAntwort(const QString &Daten);
    bool FirmwareAntwort(const QString &Daten);
    bool ZeitSendenAntwort(const QString &Daten);

    // Fault state: code of fault i in Stoerung[i - 1] (0 = none).
    std::array<qint32, 8> Stoerung{};
    qint32 StoerAnzahl = 0;
    QDateTime StoerZeit;   // invalid until the first fault reads are queued
    QString FirmwareTeil;
    qint32 FirmwareNr = 0;
    // "Now" of the fault re-read rule.
    std::function<QDateTime()> Jetzt;

signals:
    void StatusGelesen(const StatusWerte &Werte);
    // The controller reports no fault: the stored codes are cleared.
    void StoerungenKeine();
    // A new fault count: the reads of its faults are queued.
    void StoerungenAngefragt(qint32 Anzahl);
    // Fault Nummer (1..8) has the code Code.
    void StoerungGelesen(qint32 Nummer, qint32 Code);
    // The firmware text of the two registers.
    void FirmwareGelesen(const QString &Text);
};
