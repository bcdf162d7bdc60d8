#pragma once

// Reply decoders of the program and weekly-program transfers: they sequence the frames of a
// transfer through the block builders of the running command and turn the completed texts into
// results, which leave through the engine's ErgebnisVerteilen. They work on the service side's
// transfer buffers; what the service window shows of a transfer, the signals below tell it.

#include "controller/uQuorvelEngine.h"
#include "controller/uQuorvelKonstanten.h"

#include <QString>

#include <array>

enum class TransferGruppe { GaerProgramm, NivorellProgramm, WochenProgramme };

class QuorvelTransfer : public QuorvelAntwortDekoder
{
    Q_OBJECT
public:
    // Lives as a child of the service side, as long as its decoder table.
    explicit QuorvelTransfer(QuorvelService *service);
    ~QuorvelTransfer() override;

    // The service side's transfer object, made on first use.
    static QuorvelTransfer *Fuer(QuorvelService *service);

    // Enters the six decoders in the service side's decoder table.
    void Einsetzen();

    bool WoPrgLesenAntwort(const QString &Daten);
    bool WoPrgSendenAntwort(const QString &Daten);
    bool GaerLesenAntwort(qint32 Position, const QString &Daten);
    bool GaerSendenAntwort(qint32 Position, const QString &Daten);
    bool NvLesenAntwort(qint32 Position, const QString &Daten);
    bool NvSendenAntwort(qint32 Position, const QString &Daten);

    // Weekly-program characters received so far.
    QString WochPuffer;

    // A reply shorter than a block is not kept; the same block is asked for again so many
    // times before the reply is refused.
    static constexpr int MaxKurzeAntworten = 3;

signals:
    // What was read, after its result. The service window shows a program or list only while
    // the program's group is visible, the weekly program always.
    void WoPrgGelesen(const TQorWochPrg &Prog);
    void GaerProgGelesen(const TQorGaerProg &Prog);
    void NvGelesen(const TQorNivorell &Prog);
    void GaerListeGelesen(const std::array<TQorGaerProg, 10> &Liste);
    void NvListeGelesen(const std::array<TQorNivorell, 10> &Liste);
    // A memo line of a transfer step, written only while the group of the transfer is visible.
    void GruppenMeldung(TransferGruppe Gruppe, const QString &Text);

private:
    enum class Art { Gaer, Nivorell };

    bool Lesen(Art art, qint32 k, const QString &Daten);
    bool Senden(Art art, qint32 k, const QString &Daten);
    // Appends the whole 16-character groups of a read block (all of it when it completes the
    // record) and returns the number of blocks to advance; -1 refuses the reply.
    qint32 BlockAnhaengen(QString &Puffer, qint32 R, const QString &Daten);

    qint32 mKurzeAntworten = 0;
    qint32 mKurzerBlock = -1;
};
