/*
 * Editor window for ten proofing programs. GaerArt gives the base TProgrammEditor its names,
 * sizes, file kinds and command codes, and the constructor builds a group box with thirteen
 * TZahlenEdit value editors on a row/column grid. Programs live in the Programme array, where slot
 * r holds program number r. ProgrammAnzeigen copies a program into the editors and
 * ProgrammAusFeldern reads them back, while the overridden hooks move data between slots, editors,
 * wire text and files. Every encoded record goes through the checks of uProgrammPruefung, so a
 * field with unreadable text gives an empty record. The "Firmware > 352" box switches the layout
 * and the AB duration editor.
 */
#include "editors/uQuorvelGaerProg.h"

#include "editors/uProgrammListe.h"
#include "editors/uProgrammPruefung.h"

#include "support/uProgramm.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// TimeOutMs is taken from P() when the editor is built; a later change there does not reach an
// existing window.
TProgrammEditor::TEditorArt GaerArt()
{
    TProgrammEditor::TEditorArt a;
    a.Kennung = QStringLiteral("Gaer");
    a.PanelName = QStringLiteral("GaerPanel");
    a.GeleertName = QStringLiteral("    --");
    a.TimeOutMs = P().GaerProgTimeOutMs;
    a.Client = QSize(561, 359);
    a.NamenOrt = QPoint(277, 6);
    a.EinzelDatei = TProgrammDateiArt::GaerProgramm;
    a.ListenDatei = TProgrammDateiArt::GaerListe;
    a.ListeLesen = Q_GaerRecSave.Befehl;
    a.EinzelLesen = Q_GaerProgRd.Befehl;
    a.ListeSchreiben = Q_GaerRecRest.Befehl;
    a.EinzelSchreiben = Q_GaerProgWr.Befehl;
    return a;
}

// Places in the program group: a caption column, then three value columns.
constexpr int ErsteZeileY = 34;
// An editor in row z, column s sits at x SpalteX[s], y 34 + 24·z; the GV humidity editor (row 2,
// column 1) lands at (97, 82).
constexpr int ZeilenAbstand = 24;
constexpr int SpalteX[3] = {38, 97, 156};
constexpr int EditorBreite = 56;
constexpr int EditorHoehe = 21;

// The AB duration text while the old layout is chosen; UngueltigesFeld skips this exact text.
const QString NichtGetragen = QStringLiteral("-----");

} // namespace

// --- TZahlenEdit ------------------------------------------------------------------------------

TZahlenEdit::TZahlenEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    // textEdited fires only for operator edits, so TextSetzen never emits Bearbeitet; stepBy emits
    // it by hand.
    connect(lineEdit(), &QLineEdit::textEdited, this, &TZahlenEdit::Bearbeitet);
}

QString TZahlenEdit::Text() const
{
    return lineEdit()->text();
}

void TZahlenEdit::TextSetzen(const QString &Text)
{
    lineEdit()->setText(Text);
}

void TZahlenEdit::stepBy(int Schritte)
{
    bool ok = false;
    // A text that is no whole number ("", "FFFF", "-----") steps from 0, so the up arrow on "FFFF"
    // gives "1".
    const qlonglong wert = Text().trimmed().toLongLong(&ok);
    TextSetzen(QString::number((ok ? wert : 0) + Schritte));
    lineEdit()->selectAll();
    emit Bearbeitet();
}

void TZahlenEdit::keyPressEvent(QKeyEvent *Ereignis)
{
    const QString t = Ereignis->text();
    // Control, Alt and Meta combinations and non-printable keys (Backspace, Delete, arrows) reach
    // the base class, so shortcuts and deleting still work.
    const bool befehl = Ereignis->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!befehl && t.size() == 1 && t.at(0).isPrint() && !t.at(0).isDigit() && t != QLatin1String("-")
        && t != QLatin1String("+")) {
        Ereignis->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(Ereignis);
}

QAbstractSpinBox::StepEnabled TZahlenEdit::stepEnabled() const
{
    // With no limits, both directions stay enabled whatever the text holds.
    if (isReadOnly() || !isEnabled())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

// --- TwQuorvelGaerProg --------------------------------------------------------------------------

TwQuorvelGaerProg::TwQuorvelGaerProg(TKommandoEintrag Kommando, QWidget *parent)
    : TProgrammEditor(GaerArt(), std::move(Kommando), parent)
{
    setObjectName(QStringLiteral("wQuorvelGaerProg"));
    setWindowTitle(QStringLiteral("GärProgramme"));

    // The base class's buttons under this editor's names; they are the same objects.
    LesenGaer = LesenListe;
    SendenGaer = SendenListe;
    LadenGaer = LadenListe;
    SpeichernGaer = SpeichernListe;
    LesenGaer_S = LesenEinzeln;
    SendenGaer_S = SendenEinzeln;
    LadenGaer_S = LadenEinzeln;
    SpeichernGaer_S = SpeichernEinzeln;

    GaerProgramm = new QGroupBox(QStringLiteral("GaerProgramm"), Panel);
    GaerProgramm->setObjectName(QStringLiteral("GaerProgramm"));
    GaerProgramm->setGeometry(39, 1, 217, 233);
    // The whole program group is handed to the base as SperrGruppe.
    SperrGruppe = GaerProgramm;

    const QStringList spalten{QStringLiteral("Temp/°C"), QStringLiteral("Feu/%"), QStringLiteral("Dauer/min")};
    for (int s = 0; s < 3; ++s) {
        auto *l = new QLabel(spalten.at(s), GaerProgramm);
        l->setObjectName(QStringLiteral("Spalte%1").arg(s + 1));
        l->setGeometry(SpalteX[s], 16, EditorBreite, 16);
    }
    const QStringList zeilen{QStringLiteral("Sch"), QStringLiteral("GU"), QStringLiteral("GV"),
                             QStringLiteral("GA"), QStringLiteral("AB"), QStringLiteral("Backofenvorlauf")};
    for (int z = 0; z < zeilen.size(); ++z) {
        auto *l = new QLabel(zeilen.at(z), GaerProgramm);
        l->setObjectName(QStringLiteral("Zeile%1").arg(z + 1));
        // "Backofenvorlauf" has only the duration editor and takes the room of the other two.
        const int bis = z == zeilen.size() - 1 ? SpalteX[2] : SpalteX[0];
        l->setGeometry(6, ErsteZeileY + ZeilenAbstand * z + 2, bis - 8, 17);
    }
    P_SchTemp = Editor(QStringLiteral("P_SchTemp"), 0, 0);
    P_SchZeit = Editor(QStringLiteral("P_SchZeit"), 0, 2);
    P_GuTemp = Editor(QStringLiteral("P_GuTemp"), 1, 0);
    P_GvTemp = Editor(QStringLiteral("P_GvTemp"), 2, 0);
    P_GvFeu = Editor(QStringLiteral("P_GvFeu"), 2, 1);
    P_GvZeit = Editor(QStringLiteral("P_GvZeit"), 2, 2);
    P_GaTemp = Editor(QStringLiteral("P_GaTemp"), 3, 0);
    P_GaFeu = Editor(QStringLiteral("P_GaFeu"), 3, 1);
    P_GaZeit = Editor(QStringLiteral("P_GaZeit"), 3, 2);
    P_AbTemp = Editor(QStringLiteral("P_AbTemp"), 4, 0);
    P_AbFeu = Editor(QStringLiteral("P_AbFeu"), 4, 1);
    P_AbZeit = Editor(QStringLiteral("P_AbZeit"), 4, 2);
    P_BVorl = Editor(QStringLiteral("P_BVorl"), 5, 2);
    // Only these nine editors get the popup; the Sch, GV and GA durations and Backofenvorlauf do
    // not.
    for (TZahlenEdit *e : {P_SchTemp, P_GuTemp, P_GvTemp, P_GvFeu, P_GaTemp, P_GaFeu, P_AbTemp, P_AbFeu, P_AbZeit})
        PopupFuerEditor(e);

    Firmware_ab_352 = new QCheckBox(QStringLiteral("Firmware > 352"), GaerProgramm);
    Firmware_ab_352->setObjectName(QStringLiteral("Firmware_ab_352"));
    Firmware_ab_352->setGeometry(8, ErsteZeileY + ZeilenAbstand * 6 + 8, 200, 19);
    // Ticked before the connect, so this initial state does not run Firmware_ab_352Click or show
    // the warning.
    Firmware_ab_352->setChecked(true);
    connect(Firmware_ab_352, &QCheckBox::toggled, this, [this] { Firmware_ab_352Click(); });

    // Creation steps.
    SpracheBox->clear();
    // Firmware_ab_352Click reads these entries by index (5 to 9 the warning lines, 10 the
    // question, 11 the caption), so their order must stay.
    SpracheBox->addItems({QStringLiteral("Temperatur in °C"), QStringLiteral("rel.Feuchte in %"), QStringLiteral("Phase"),
                          QStringLiteral("Fehler"), QStringLiteral("Timeout bei Übertragung"),
                          QStringLiteral("Achtung: Diese Funktion ist nur"), QStringLiteral("für ältere Firmware vorgesehen!"),
                          QStringLiteral("Bei fehlerhafter Einstellung werden"),
                          QStringLiteral("Gärprogramme nicht korrekt dargestellt"), QStringLiteral("und übertragen!"),
                          QStringLiteral("Wirklich auf alte Firmware umstellen?"), QStringLiteral("Warnung")});
    // An empty Nr makes AblageLeer report true until something is copied.
    mAblage = TQorGaerProg();
    NeueListe();

    if (ProgrammVorhanden())
        P().wQuorvelGaerProg = this;
}

TwQuorvelGaerProg::~TwQuorvelGaerProg()
{
    // Clears the global pointer only while it still points here, so another registered window is
    // left alone.
    if (ProgrammVorhanden() && P().wQuorvelGaerProg == this)
        P().wQuorvelGaerProg = nullptr;
}

TZahlenEdit *TwQuorvelGaerProg::Editor(const QString &Name, int Zeile, int Spalte)
{
    auto *e = new TZahlenEdit(GaerProgramm);
    e->setObjectName(Name);
    e->setGeometry(SpalteX[Spalte], ErsteZeileY + ZeilenAbstand * Zeile, EditorBreite, EditorHoehe);
    // The filter sees each editor's own focus events; eventFilter reacts to FocusOut of these
    // editors only.
    e->installEventFilter(this);
    connect(e, &TZahlenEdit::Bearbeitet, this, [this] { WertGeaendert(); });
    mEditoren << e;
    return e;
}

bool TwQuorvelGaerProg::eventFilter(QObject *Objekt, QEvent *Ereignis)
{
    // The static_cast only compares pointers against mEditoren; the object is not used through it
    // unless found.
    if (Ereignis->type() == QEvent::FocusOut && mEditoren.contains(static_cast<TZahlenEdit *>(Objekt))) {
        // Leaving a value editor; a window switch, an opened menu or the lock disabling the
        // editor is no leave.
        const Qt::FocusReason grund = static_cast<QFocusEvent *>(Ereignis)->reason();
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason
            && static_cast<QWidget *>(Objekt)->isEnabled())
            FelderVerlassen();
    }
    return TProgrammEditor::eventFilter(Objekt, Ereignis);
}

void TwQuorvelGaerProg::showEvent(QShowEvent *Ereignis)
{
    // The AB duration editor follows P().FirmwareAb352 when shown, not the box's current tick.
    P_AbZeit->setEnabled(P().FirmwareAb352);
    TProgrammEditor::showEvent(Ereignis);
}

// Sch and GU humidity and GU duration stay empty (not programmed); AB temperature "FFFF" means not
// programmed either.
TQorGaerProg TwQuorvelGaerProg::StandardProgramm(int Nr)
{
    TQorGaerProg g;
    g.Nr = QString::number(Nr);
    g.Sch = {QStringLiteral("-15"), QString(), QStringLiteral("60")};
    g.GU = {QStringLiteral("-10"), QString(), QString()};
    g.GV = {QStringLiteral("2"), QStringLiteral("75"), QStringLiteral("360")};
    g.GA = {QStringLiteral("30"), QStringLiteral("80"), QStringLiteral("180")};
    g.AB = {QStringLiteral("FFFF"), QStringLiteral("70"), QStringLiteral("0")};
    g.Backofenvorlauf = QStringLiteral("60");
    return g;
}

void TwQuorvelGaerProg::StandardListeSetzen()
{
    // Slot index i-1 gets program number i, matching the rule ProgrammAnzeigen relies on.
    for (int i = 1; i <= 10; ++i)
        Programme[size_t(i - 1)] = StandardProgramm(i);
}

void TwQuorvelGaerProg::ProgrammAnzeigen(const TQorGaerProg &Prog)
{
    bool ok = false;
    // An unparsable number becomes -1, so the program is shown and kept as mAktuell but neither
    // stored nor selected; "0" or "11" behaves the same.
    int n = Prog.Nr.toInt(&ok);
    if (!ok)
        n = -1;
    if (n >= 1 && n <= 10) {
        Programme[size_t(n - 1)] = Prog;
        ZeileWaehlen(n);
    }
    mAktuell = Prog;
    // Sch humidity and GU humidity and duration have no editor, so they are not shown, and
    // ProgrammAusFeldern returns them empty.
    P_SchTemp->TextSetzen(Prog.Sch.Temp);
    P_SchZeit->TextSetzen(Prog.Sch.Zeit);
    P_GuTemp->TextSetzen(Prog.GU.Temp);
    P_GvTemp->TextSetzen(Prog.GV.Temp);
    P_GvFeu->TextSetzen(Prog.GV.Feu);
    P_GvZeit->TextSetzen(Prog.GV.Zeit);
    P_GaTemp->TextSetzen(Prog.GA.Temp);
    P_GaFeu->TextSetzen(Prog.GA.Feu);
    P_GaZeit->TextSetzen(Prog.GA.Zeit);
    P_AbTemp->TextSetzen(Prog.AB.Temp);
    P_AbFeu->TextSetzen(Prog.AB.Feu);
    P_AbZeit->TextSetzen(Prog.AB.Zeit);
    P_BVorl->TextSetzen(Prog.Backofenvorlauf);
    FelderGefuellt();
}

TQorGaerProg TwQuorvelGaerProg::ProgrammAusFeldern() const
{
    TQorGaerProg g;
    // The number comes from the selected row, not from the program shown last.
    g.Nr = QString::number(Zeile());
    g.Sch.Temp = P_SchTemp->Text();
    g.Sch.Zeit = P_SchZeit->Text();
    g.GU.Temp = P_GuTemp->Text();
    g.GV = {P_GvTemp->Text(), P_GvFeu->Text(), P_GvZeit->Text()};
    g.GA = {P_GaTemp->Text(), P_GaFeu->Text(), P_GaZeit->Text()};
    g.AB = {P_AbTemp->Text(), P_AbFeu->Text(), P_AbZeit->Text()};
    g.Backofenvorlauf = P_BVorl->Text();
    return g;
}

void TwQuorvelGaerProg::FelderLoeschen()
{
    // std::as_const keeps the range loop from detaching the shared list.
    for (TZahlenEdit *e : std::as_const(mEditoren))
        e->TextSetzen(QString());
    FelderGefuellt();
}

void TwQuorvelGaerProg::SlotAnzeigen(int r)
{
    // Rows outside 1 to 10 are ignored here and in the other slot hooks.
    if (r >= 1 && r <= 10)
        ProgrammAnzeigen(Programme[size_t(r - 1)]);
}

void TwQuorvelGaerProg::FelderInSlot(int r)
{
    if (r >= 1 && r <= 10)
        Programme[size_t(r - 1)] = ProgrammAusFeldern();
}

QString TwQuorvelGaerProg::FelderRecord()
{
    // Empty when any field fails the check, instead of an encoding with a field turned into
    // "FFFF".
    return GaerProgGeprueft(ProgrammAusFeldern());
}

QStringList TwQuorvelGaerProg::SlotRecords() const
{
    return ListenRecords(Programme, GaerProgGeprueft);
}

QString TwQuorvelGaerProg::FelderFehler()
{
    return UngueltigesFeld(ProgrammAusFeldern());
}

QString TwQuorvelGaerProg::SlotFehler(int r) const
{
    // A row outside 1 to 10 reports no error.
    return r >= 1 && r <= 10 ? UngueltigesFeld(Programme[size_t(r - 1)]) : QString();
}

void TwQuorvelGaerProg::ListeAusText(const QString &Text)
{
    ::ListeAusText(Programme, Text, P().GaerProgLaenge, HexZuGaerProg);
}

void TwQuorvelGaerProg::ListenZeileSetzen(int r, const QString &Zeile)
{
    if (r >= 1 && r <= 10)
        Programme[size_t(r - 1)] = GaerProgAusZeile(Zeile);
}

void TwQuorvelGaerProg::EinzelZeileAnzeigen(const QString &Zeile)
{
    ProgrammAnzeigen(GaerProgAusZeile(Zeile));
}

void TwQuorvelGaerProg::SlotsTauschen(int a, int b)
{
    ListenPlaetzeTauschen(Programme, a, b);
}

// r must be 1 to 10; this hook does not check it.
void TwQuorvelGaerProg::AblageKopieren(int r)
{
    mAblage = Programme[size_t(r - 1)];
}

void TwQuorvelGaerProg::AblageEinfuegen(int r)
{
    ListenPlatzEinfuegen(Programme, r, mAblage);
}

void TwQuorvelGaerProg::AbbrechenClick()
{
    // Its own request ends, queued or running; another window's transfer goes on.
    EigeneAnfrageAbbrechen();
    // Unlocks the window even though another window's transfer may still be running.
    FreigabeSetzen(true);
}

void TwQuorvelGaerProg::ProgrammEmpfangen(const QString &Text)
{
    // Unlocked before decoding, so the editors take the shown values while enabled.
    FreigabeSetzen(true);
    ProgrammAnzeigen(HexZuGaerProg(Text));
}

void TwQuorvelGaerProg::Firmware_ab_352Click()
{
    // Switching to the new layout makes the AB duration a value again: "-----" becomes "0" so the
    // check and encoder accept it.
    if (Firmware_ab_352->isChecked()) {
        GaerProgLayoutSetzen(true);
        P_AbZeit->setEnabled(true);
        if (P_AbZeit->Text() == NichtGetragen)
            P_AbZeit->TextSetzen(QStringLiteral("0"));
        return;
    }
    // The warning text is entries 5 to 9, a blank line and entry 10, joined with CR LF.
    QStringList zeilen;
    for (int i = 5; i <= 9; ++i)
        zeilen << SpracheBox->item(i)->text();
    zeilen << QString() << SpracheBox->item(10)->text();
    const QString caption = SpracheBox->item(11)->text();
    const QString text = zeilen.join(QStringLiteral("\r\n"));
    QMessageBox::StandardButton antwort;
    // A set Warnung replaces the modal box, so tests answer without a dialog.
    if (Warnung) {
        antwort = Warnung(caption, text);
    } else {
        QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        box.setObjectName(QStringLiteral("Warnung"));
        antwort = QMessageBox::StandardButton(box.exec());
    }
    // Only Yes switches to the old layout. No and Cancel re-tick the box, which emits toggled,
    // re-enters this method and takes the ticked branch, restoring the new layout.
    if (antwort == QMessageBox::Yes) {
        GaerProgLayoutSetzen(false);
        P_AbZeit->setEnabled(false);
        P_AbZeit->TextSetzen(NichtGetragen);
    } else {
        // Ticked again: runs the ticked branch.
        Firmware_ab_352->setChecked(true);
    }
}
