/*
 * Runs the shared window of the program editors: a names grid for slots 1 to 10, list and
 * single-program buttons, menus and pop-up, a progress panel and a time-out, all built in the
 * constructor around hooks that the derived editor implements. A click, button or menu entry first
 * takes pending input (EingabeUebernehmen), then calls the hooks for the selected row. A
 * controller request goes through FreigabeSetzen(false) and Anfrage, and its text is kept in
 * mLetzteAnfrage. A result, abort, unlock or time-out then ends it, and the unlock withdraws a
 * request that is still open. A received list is decoded through a queued call, so one decoding
 * uses the newest text.
 */
#include "editors/uProgrammEditor.h"

#include "controller/uQuorvelEngine.h"
#include "support/uOberflaeche.h"
#include "support/uProgramm.h"
#include "support/uShowbox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

// Height of each of the 11 grid rows. The row height is fixed, so row 0 plus ten slot rows fill
// the grid's 234 pixels except for the scroll bar.
constexpr int NamenZeilenhoehe = 20;
// Prefix that Markieren puts in front of a name edited since the last store. Its presence is
// tested with startsWith, so it is never added twice.
const QString Markierung = QStringLiteral("** ");

// Makes a grid cell. A fixed cell takes no flags at all, so it can't be clicked, selected or
// reached with the keyboard, and it takes the button colours so that row 0 looks like a header.
QTableWidgetItem *Zelle(const QString &Text, bool Fest)
{
    auto *item = new QTableWidgetItem(Text);
    if (Fest) {
        // The fixed row 0: neither selectable nor reachable with the cell cursor.
        item->setFlags(Qt::NoItemFlags);
        item->setBackground(QApplication::palette().button());
        item->setForeground(QApplication::palette().buttonText());
    } else {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    return item;
}

// The names grid: wider columns than it shows, selected by whole rows. Bringing a cell into
// view scrolls only to its row; column 0 and the start of the names stay in view.
class TNamenListe : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;
    // Replaces the target column with column 0. With columns of 50 and 249 pixels in a 196-pixel
    // grid, scrolling to a name cell would otherwise move the view to the right.
    void scrollTo(const QModelIndex &Index, ScrollHint Hinweis = EnsureVisible) override
    {
        QTableWidget::scrollTo(Index.sibling(Index.row(), 0), Hinweis);
    }
};

// Compares with the platform's standard copy and paste sequences, so the check covers more than
// Ctrl+C and Ctrl+V.
bool IstKopierenOderEinfuegen(QKeyEvent *k)
{
    return k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Paste);
}

} // namespace

// Each of Qt's setOverrideCursor calls pushes onto a stack. Switching on therefore replaces the
// top cursor when one is set, so repeated locks don't stack up. Switching off pops until the stack
// is empty, which also removes cursors that other code set.
void ProgrammSanduhr(bool On)
{
    if (On) {
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
}

// Builds every widget at fixed pixel places. It ends by selecting row 1 with mZeileSetzen set, so
// no click handler runs.
TProgrammEditor::TProgrammEditor(const TEditorArt &Art, TKommandoEintrag Kommando, QWidget *parent)
    : QMainWindow(parent), mArt(Art), mKommando(std::move(Kommando))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    DeaktiviertLesbar(this);
    // The dialog start folder is taken once, here. Without a program it stays empty.
    DialogOrdner = ProgrammVorhanden() ? P().BackprogrammeQuorvel : QString();

    Flaeche = new QWidget(this);
    Flaeche->setObjectName(QStringLiteral("Flaeche"));
    setCentralWidget(Flaeche);
    const int breite = Art.Client.width();

    Panel = new QWidget(Flaeche);
    Panel->setObjectName(Art.PanelName);
    // The panel is 241 high. ListeBox starts at y 241 and SingleBox at 298 (241 + 57), each 57
    // high, so together they end at 355.
    Panel->setGeometry(0, 0, breite, 241);

    // Eleven rows, because row 0 is the fixed header and rows 1 to 10 match slots 1 to 10.
    NamenListe = new TNamenListe(11, 2, Panel);
    NamenListe->setObjectName(QStringLiteral("NamenListe"));
    NamenListe->setGeometry(Art.NamenOrt.x(), Art.NamenOrt.y(), 196, 234);
    NamenListe->horizontalHeader()->hide();
    NamenListe->verticalHeader()->hide();
    NamenListe->setColumnWidth(0, 50);
    NamenListe->setColumnWidth(1, 249);
    for (int z = 0; z < 11; ++z)
        NamenListe->setRowHeight(z, NamenZeilenhoehe);
    NamenListe->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    NamenListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    NamenListe->setSelectionMode(QAbstractItemView::SingleSelection);
    NamenListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NamenListe->setFocusPolicy(Qt::ClickFocus); // no tab stop
    NamenListe->setTabKeyNavigation(false);      // Tab inside it moves on, not down the rows
    NamenListe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NamenListe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NamenListe->setItem(0, 0, Zelle(QString(), true));
    NamenListe->setItem(0, 1, Zelle(QString(), true));
    // Column 0 holds the row number as text and column 1 the name. Both are selectable, so
    // SelectRows highlights the whole row.
    for (int z = 1; z <= 10; ++z) {
        NamenListe->setItem(z, 0, Zelle(QString::number(z), false));
        NamenListe->setItem(z, 1, Zelle(QString(), false));
    }
    NamenListe->setToolTip(QStringLiteral("Klicken: Wählen des Programms.\r\nRechte Maustaste: Programme verschieben etc."));
    NamenListe->viewport()->installEventFilter(this);
    // Reacts only when a user action moves the cursor to another slot row. Programmatic moves
    // through ZeileWaehlen are filtered out by mZeileSetzen, and row 0 never triggers it.
    connect(NamenListe, &QTableWidget::currentCellChanged, this, [this](int z, int, int alt, int) {
        if (!mZeileSetzen && z >= 1 && z != alt)
            NamenListeClick();
    });
    // Also fires when the current row is clicked again, so a second click re-shows that row's slot
    // and drops what the editors showed.
    connect(NamenListe, &QTableWidget::cellClicked, this, [this](int z, int) {
        if (z >= 1 && !mZeileSetzen)
            NamenListeClick();
    });
    // Has no mZeileSetzen check, so a double click on a slot row always re-shows its slot.
    connect(NamenListe, &QTableWidget::cellDoubleClicked, this, [this](int z, int) {
        if (z >= 1)
            NamenListeClick();
    });

    ListeBox = new QGroupBox(QStringLiteral("Programm-Liste (Record):"), Flaeche);
    ListeBox->setObjectName(QStringLiteral("ListeBox"));
    ListeBox->setGeometry(0, 241, breite, 57);
    SingleBox = new QGroupBox(QStringLiteral("Einzelnes Programm: "), Flaeche);
    SingleBox->setObjectName(QStringLiteral("SingleBox"));
    SingleBox->setGeometry(0, 298, breite, 57);
    const QString k = Art.Kennung;
    // Buttons sit at x 8, 136, 272 and 400, 128 apart, each 113 wide. The _S suffix tells the
    // single-program names from the list names.
    LesenListe = Knopf(ListeBox, QStringLiteral("Lesen") + k, QStringLiteral("Quorvel -->> PC"), 8);
    SendenListe = Knopf(ListeBox, QStringLiteral("Senden") + k, QStringLiteral("PC -->> Quorvel"), 136);
    LadenListe = Knopf(ListeBox, QStringLiteral("Laden") + k, QStringLiteral("    Öffnen"), 272);
    SpeichernListe = Knopf(ListeBox, QStringLiteral("Speichern") + k, QStringLiteral("   Speichern"), 400);
    LesenEinzeln = Knopf(SingleBox, QStringLiteral("Lesen") + k + QStringLiteral("_S"), QStringLiteral("Quorvel -->> PC"), 8);
    SendenEinzeln = Knopf(SingleBox, QStringLiteral("Senden") + k + QStringLiteral("_S"), QStringLiteral("PC -->> Quorvel"), 136);
    LadenEinzeln = Knopf(SingleBox, QStringLiteral("Laden") + k + QStringLiteral("_S"), QStringLiteral("    Öffnen"), 272);
    SpeichernEinzeln = Knopf(SingleBox, QStringLiteral("Speichern") + k + QStringLiteral("_S"), QStringLiteral("   Speichern"), 400);
    connect(LesenListe, &QPushButton::clicked, this, [this] { LesenClick(true); });
    connect(LesenEinzeln, &QPushButton::clicked, this, [this] { LesenClick(false); });
    connect(SendenListe, &QPushButton::clicked, this, [this] { SendenClick(true); });
    connect(SendenEinzeln, &QPushButton::clicked, this, [this] { SendenClick(false); });
    connect(LadenListe, &QPushButton::clicked, this, [this] { LadenClick(true); });
    connect(LadenEinzeln, &QPushButton::clicked, this, [this] { LadenClick(false); });
    connect(SpeichernListe, &QPushButton::clicked, this, [this] { SpeichernClick(true); });
    connect(SpeichernEinzeln, &QPushButton::clicked, this, [this] { SpeichernClick(false); });

    FortschrittPanel = new QWidget(Flaeche);
    FortschrittPanel->setObjectName(QStringLiteral("FortschrittPanel"));
    FortschrittPanel->setAutoFillBackground(true);
    // Placed at y 248 (ListeBox y 241 + 7) and 97 high, the panel covers both button groups while
    // it is shown. raise() keeps it above them.
    FortschrittPanel->setGeometry(5, ListeBox->y() + 7, 516, 97);
    Gauge1 = new QProgressBar(FortschrittPanel);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setGeometry(16, 8, 481, 25);
    Ausblenden = new QPushButton(QStringLiteral("Ausblenden"), FortschrittPanel);
    Ausblenden->setObjectName(QStringLiteral("Ausblenden"));
    Ausblenden->setGeometry(80, 48, 75, 25);
    Cancel = new QPushButton(QStringLiteral("Abbrechen"), FortschrittPanel);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setGeometry(368, 48, 75, 25);
    connect(Ausblenden, &QPushButton::clicked, this, [this] { AusblendenClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { AbbrechenClick(); });
    FortschrittPanel->hide();
    FortschrittPanel->raise();

    SpracheBox = new QListWidget(Flaeche);
    SpracheBox->setObjectName(QStringLiteral("SpracheBox"));
    SpracheBox->hide();

    // Repeats until stopped. FreigabeSetzen starts it, a progress message restarts it, and unlock,
    // time-out and a progress of 100 stop it.
    TimeOut = new QTimer(this);
    TimeOut->setObjectName(QStringLiteral("TimeOut"));
    TimeOut->setInterval(Art.TimeOutMs);
    TimeOut->setSingleShot(false);
    TimeOut->setTimerType(Qt::PreciseTimer); // a restart by progress gives a full period
    connect(TimeOut, &QTimer::timeout, this, [this] { TimeOutTimer(); });

    // Menus.
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    // Creates a named action. Tun is copied into the connected lambda, so the action does not
    // depend on this helper's scope.
    auto eintrag = [this](QMenu *Menue, const QString &Name, const QString &Text, std::function<void()> Tun) {
        QAction *a = Menue->addAction(Text);
        a->setObjectName(Name);
        connect(a, &QAction::triggered, this, [Tun] { Tun(); });
        return a;
    };
    File1 = menuBar()->addMenu(QStringLiteral("&Datei"));
    File1->setObjectName(QStringLiteral("File1"));
    NeueListe1 = eintrag(File1, QStringLiteral("NeueListe1"), QStringLiteral("Neue Liste"), [this] {
        EingabeUebernehmen();
        NeueListe();
    });
    Listeffnen1 = eintrag(File1, QStringLiteral("Listeffnen1"), QStringLiteral("Liste Öffnen"), [this] { LadenClick(true); });
    ListeSpeichernunter1 = eintrag(File1, QStringLiteral("ListeSpeichernunter1"), QStringLiteral("Liste Speichern &unter..."),
                                   [this] { SpeichernClick(true); });
    ffnen1 = eintrag(File1, QStringLiteral("ffnen1"), QStringLiteral("&Programm Öffnen..."), [this] { LadenClick(false); });
    ffnen1->setToolTip(QStringLiteral("Eine bestehende Datei öffnen"));
    ffnen1->setStatusTip(QStringLiteral("Eine bestehende Datei öffnen"));
    Backprogrammspeichern1 = eintrag(File1, QStringLiteral("Backprogrammspeichern1"), QStringLiteral("Programm speichern unter..."),
                                     [this] { SpeichernClick(false); });
    File1->addSeparator();
    ListeEmpfangen1 = eintrag(File1, QStringLiteral("ListeEmpfangen1"), QStringLiteral("Liste empfangen .."), [this] { LesenClick(true); });
    ListeSendenan1 = eintrag(File1, QStringLiteral("ListeSendenan1"), QStringLiteral("Liste senden an .."), [this] { SendenClick(true); });
    BPrgEmpfangen1 = eintrag(File1, QStringLiteral("BPrgEmpfangen1"), QStringLiteral("Programm empfangen .."), [this] { LesenClick(false); });
    BPrgSendenan1 = eintrag(File1, QStringLiteral("BPrgSendenan1"), QStringLiteral("Programm senden an .."), [this] { SendenClick(false); });
    File1->addSeparator();
    // Closing through the menu hides the window, as closeEvent does for the window's close button.
    FensterSchlieen1 = eintrag(File1, QStringLiteral("FensterSchlieen1"), QStringLiteral("&Schließen"), [this] { hide(); });

    Bearbeiten1 = menuBar()->addMenu(QStringLiteral("Bearbeiten"));
    Bearbeiten1->setObjectName(QStringLiteral("Bearbeiten1"));
    Backprogrammkopieren1 = eintrag(Bearbeiten1, QStringLiteral("Backprogrammkopieren1"), QStringLiteral("Programm kopieren"),
                                    [this] { KopierenClick(); });
    Backprogrammeinfgen1 = eintrag(Bearbeiten1, QStringLiteral("Backprogrammeinfgen1"), QStringLiteral("Programm einfügen"),
                                   [this] { EinfuegenClick(); });
    Nachoben1 = eintrag(Bearbeiten1, QStringLiteral("Nachoben1"), QStringLiteral("Programm nach oben"), [this] { NachObenClick(); });
    Nachunten1 = eintrag(Bearbeiten1, QStringLiteral("Nachunten1"), QStringLiteral("Programm nach unten"), [this] { NachUntenClick(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Kopieren1 = eintrag(PopupMenu1, QStringLiteral("Kopieren1"), QStringLiteral("Kopieren"), [this] { KopierenClick(); });
    Kopieren1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Einfgen1 = eintrag(PopupMenu1, QStringLiteral("Einfgen1"), QStringLiteral("Einfügen"), [this] { EinfuegenClick(); });
    Einfgen1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    // The shortcuts act only inside the value editors that carry the pop-up (PopupFuerEditor).
    Kopieren1->setShortcutContext(Qt::WidgetShortcut);
    Einfgen1->setShortcutContext(Qt::WidgetShortcut);
    Nachoben2 = eintrag(PopupMenu1, QStringLiteral("Nachoben2"), QStringLiteral("Nach oben"), [this] { NachObenClick(); });
    Nachunten2 = eintrag(PopupMenu1, QStringLiteral("Nachunten2"), QStringLiteral("Nach unten"), [this] { NachUntenClick(); });

    // The client size comes from TEditorArt. The menu bar's height is added because it takes room
    // inside the main window.
    resize(breite, Art.Client.height() + menuBar()->sizeHint().height());
    // The hooks are pure virtual, and the derived part does not exist yet while this constructor
    // runs. Selecting row 1 must therefore not reach NamenListeClick.
    mZeileSetzen = true;
    NamenListe->setCurrentCell(1, 0);
    mZeileSetzen = false;
}

// Restores the cursor only when this editor's lock set it and was not released.
TProgrammEditor::~TProgrammEditor()
{
    if (mEigeneSanduhr)
        ProgrammSanduhr(false);
}

// Button at (x, 22) inside its group box, 113 by 25.
QPushButton *TProgrammEditor::Knopf(QWidget *Eltern, const QString &Name, const QString &Text, int x)
{
    auto *b = new QPushButton(Text, Eltern);
    b->setObjectName(Name);
    b->setGeometry(x, 22, 113, 25);
    return b;
}

void TProgrammEditor::closeEvent(QCloseEvent *Ereignis)
{
    // Closing only hides the window (it is never deleted), and the list stays. The close is
    // accepted, so that a quit of the application, which closes every window first, goes on.
    Ereignis->accept();
}

// --- list and names -------------------------------------------------------------------------

void TProgrammEditor::NeueListe()
{
    // The order matters. The hook fills the default slots before the names and slot 1 are shown,
    // and the list actions are enabled last.
    StandardListeSetzen();
    NamenAnzeigen();
    SlotAnzeigen(1);
    ListeAktiv(true);
}

void TProgrammEditor::NamenAnzeigen()
{
    // Every name is rewritten from its row number, so marks and names from a file or a paste are
    // replaced.
    for (int r = 1; r <= 10; ++r) {
        NamenListe->item(r, 0)->setText(QString::number(r));
        NameSetzen(r, QStringLiteral("Programm ") + ProgrammNummerText(r));
    }
}

// Leaves the list actions disabled until a new list, a decoded list or a complete file load
// enables them again.
void TProgrammEditor::NamenLoeschen()
{
    for (int r = 1; r <= 10; ++r) {
        NamenListe->item(r, 0)->setText(QString::number(r));
        NameSetzen(r, mArt.GeleertName);
    }
    ListeAktiv(false);
}

void TProgrammEditor::ListeAktiv(bool On)
{
    SendenListe->setEnabled(On);
    SpeichernListe->setEnabled(On);
    ListeSpeichernunter1->setEnabled(On);
    ListeSendenan1->setEnabled(On);
}

// Row 0, or no current row (-1), counts as row 1, so callers always get a valid slot number.
int TProgrammEditor::Zeile() const
{
    const int z = NamenListe->currentRow();
    return z >= 1 && z <= 10 ? z : 1;
}

// Keeps the current column, or column 0 when there is none. The guard flag stops the cell-change
// handler from showing the slot.
void TProgrammEditor::ZeileWaehlen(int r)
{
    if (r < 1 || r > 10)
        return;
    mZeileSetzen = true;
    NamenListe->setCurrentCell(r, NamenListe->currentColumn() < 0 ? 0 : NamenListe->currentColumn());
    mZeileSetzen = false;
}

QString TProgrammEditor::Name(int r) const
{
    // Outside 1 to 10 it returns an empty string, and NameSetzen then does nothing.
    return r >= 1 && r <= 10 ? NamenListe->item(r, 1)->text() : QString();
}

void TProgrammEditor::NameSetzen(int r, const QString &Name)
{
    if (r >= 1 && r <= 10)
        NamenListe->item(r, 1)->setText(Name);
}

// Example: "Programm 03" becomes "** Programm 03", and a second call leaves it as it is.
void TProgrammEditor::Markieren(int r)
{
    if (!Name(r).startsWith(Markierung))
        NameSetzen(r, Markierung + Name(r));
}

// Stores into the selected row's slot only when WertGeaendert was called since the last fill or
// store. The flag is then cleared, so a second leave stores nothing again.
void TProgrammEditor::FelderVerlassen()
{
    if (!mWerteGeaendert)
        return;
    const int r = Zeile();
    FelderInSlot(r);
    Markieren(r);
    mWerteGeaendert = false;
}

// The editors are emptied before the slot is shown. Any exception from the hooks is swallowed
// here, so a click never shows an error.
void TProgrammEditor::NamenListeClick()
{
    FelderLoeschen();
    // Showing a clicked row never reports an error.
    try {
        SlotAnzeigen(Zeile());
    } catch (...) {
    }
}

// A right press on the grid's viewport is consumed even on row 0 or below the last row. There it
// opens nothing, and the table never sees the press.
bool TProgrammEditor::eventFilter(QObject *Objekt, QEvent *Ereignis)
{
    if (Objekt == NamenListe->viewport() && Ereignis->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(Ereignis);
        if (m->button() == Qt::RightButton) {
            // rowAt takes viewport coordinates, as the press position is in the viewport.
            const QPoint maus = m->position().toPoint();
            const int z = NamenListe->rowAt(maus.y());
            if (z >= 1 && z <= 10) {
                // As a left click: a pending edit goes into the program it was made on, then
                // the row is selected and its program shown, so the pop-up acts on what is shown.
                EingabeUebernehmen();
                // Changes the row only if it differs, so a right click on the shown row keeps what
                // its editors show.
                if (z != Zeile()) {
                    ZeileWaehlen(z);
                    NamenListeClick();
                }
                // Adding the viewport's position turns viewport coordinates into grid coordinates,
                // as PopupOrt expects.
                const QPoint ort = PopupOrt(maus + NamenListe->viewport()->pos());
                if (PopupOeffnen)
                    PopupOeffnen(ort);
                else
                    PopupMenu1->popup(ort);
            }
            return true;
        }
        return false;
    }
    // Value editors that carry the pop-up: it replaces their own menu but never opens by itself,
    // so a right click there shows nothing; its Ctrl+C / Ctrl+V act instead of their own.
    if (Objekt->property("mqPopup").toBool()) {
        switch (Ereignis->type()) {
        case QEvent::ContextMenu:
            return true;
        // Accepting ShortcutOverride makes Qt send the key as a KeyPress to the editor. That press
        // is caught below, so the editor's own copy and paste never run.
        case QEvent::ShortcutOverride: {
            auto *k = static_cast<QKeyEvent *>(Ereignis);
            if (IstKopierenOderEinfuegen(k)) {
                k->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress:
            if (PopupTaste(static_cast<QKeyEvent *>(Ereignis)))
                return true;
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(Objekt, Ereignis);
}

// Consumes copy and paste keys even when the matching pop-up entry is disabled, which happens
// while locked. The editor then does nothing with the key.
bool TProgrammEditor::PopupTaste(QKeyEvent *Taste)
{
    if (!IstKopierenOderEinfuegen(Taste))
        return false;
    if (Taste->matches(QKeySequence::Copy)) {
        if (Kopieren1->isEnabled())
            KopierenClick();
    } else if (Einfgen1->isEnabled()) {
        EinfuegenClick();
    }
    Taste->accept();
    return true;
}

// Screen place = window frame corner + grid position + (10, 100) + grid click position. Example:
// frame at (200, 150), grid at (8, 4), click at (30, 45) gives (248, 299).
QPoint TProgrammEditor::PopupOrt(const QPoint &Maus) const
{
    const QPoint fenster = frameGeometry().topLeft();
    return fenster + NamenListe->pos() + QPoint(10, 100) + Maus;
}

// Covers the editor and the children it has now. Children created later get neither the property
// nor the filter.
void TProgrammEditor::PopupFuerEditor(QWidget *Editor)
{
    QList<QWidget *> teile{Editor};
    teile += Editor->findChildren<QWidget *>();
    for (QWidget *w : teile) {
        w->setProperty("mqPopup", true);
        w->setContextMenuPolicy(Qt::DefaultContextMenu);
        w->installEventFilter(this);
    }
}

// --- lock, progress, time-out ---------------------------------------------------------------

void TProgrammEditor::FreigabeSetzen(bool On)
{
    // Lists every button and pop-up entry that the lock switches. The two menus are switched as a
    // whole through their menu actions.
    QList<QPushButton *> knoepfe{LesenListe, SendenListe, LadenListe, SpeichernListe,
                                 LesenEinzeln, SendenEinzeln, LadenEinzeln, SpeichernEinzeln};
    QList<QAction *> popup{Kopieren1, Einfgen1, Nachoben2, Nachunten2};
    if (!On) {
        GesperrtDarstellen(SperrGruppe, true);
        ProgrammSanduhr(true);
        mEigeneSanduhr = true;
        if (SperrGruppe)
            SperrGruppe->setEnabled(false);
        // A lock that is already running keeps its time-out period rather than starting a new one.
        if (!TimeOut->isActive())
            TimeOut->start();
        for (QPushButton *b : knoepfe)
            b->setEnabled(false);
        File1->menuAction()->setEnabled(false);
        Bearbeiten1->menuAction()->setEnabled(false);
        for (QAction *a : popup)
            a->setEnabled(false);
        mGesperrt = true;
    } else {
        // Unlocked before its request ended: the request goes, and nothing of it comes back.
        if (!mSperreErneuern)
            AnfrageBeenden(TopicZurueckziehen);
        GesperrtDarstellen(SperrGruppe, false);
        // Progress 100 stops the time-out and hides and resets the panel.
        FortschrittZeigen(100);
        ProgrammSanduhr(false);
        mEigeneSanduhr = false;
        if (SperrGruppe)
            SperrGruppe->setEnabled(true);
        for (QPushButton *b : knoepfe)
            b->setEnabled(true);
        File1->menuAction()->setEnabled(true);
        Bearbeiten1->menuAction()->setEnabled(true);
        for (QAction *a : popup)
            a->setEnabled(true);
        TimeOut->stop();
        mGesperrt = false;
        // A read that ends without its program (failed, aborted, out of time) leaves the
        // selected row's program shown, not empty editors that an edit would store.
        if (mLeseLeere) {
            mLeseLeere = false;
            SlotAnzeigen(Zeile());
        }
    }
}

// Unlock and lock again: the cursor and the components are set afresh, and the time-out is stopped
// and started, so a full period begins. The flag keeps the open request from being withdrawn.
void TProgrammEditor::SperreErneuern()
{
    mSperreErneuern = true;
    FreigabeSetzen(true);
    FreigabeSetzen(false);
    mSperreErneuern = false;
}

// The value is clamped to 0..100, but the hide test uses the given value, so only exactly 100
// hides the panel. 150 shows a full gauge and stays visible.
void TProgrammEditor::FortschrittZeigen(int Prozent)
{
    FortschrittPanel->show();
    FortschrittPanel->raise();
    Gauge1->setValue(qBound(0, Prozent, 100));
    if (Prozent == 100) {
        TimeOut->stop();
        FortschrittPanel->hide();
        Gauge1->setValue(0);
    }
}

// The value is kept in any case for LetzterFortschritt. A running time-out is restarted, so the
// period counts from the last message.
void TProgrammEditor::FortschrittMeldung(int Prozent)
{
    mFortschritt = Prozent;
    if (TimeOut->isActive())
        TimeOut->start(); // a fresh period
    // Checks visibility relative to Flaeche, so a panel hidden through Ausblenden is not moved or
    // shown again. The time-out is still restarted.
    if (FortschrittPanel->isVisibleTo(Flaeche)) {
        Gauge1->setValue(qBound(0, Prozent, 100));
        if (Prozent == 100) {
            FortschrittPanel->hide();
            Gauge1->setValue(0);
        }
    }
}

// Hides only the panel. The lock, the request and the time-out keep running.
void TProgrammEditor::AusblendenClick()
{
    FortschrittPanel->hide();
}

// Stopped first so the repeating timer can't fire again while the modal box is open.
void TProgrammEditor::TimeOutTimer()
{
    TimeOut->stop();
    // Before the box: nothing of this transfer may change the editor after it.
    AnfrageBeenden(TopicZurueckziehen);
    mEmpfang.clear();
    mDekodierenAusstehend = false;
    // Texts 3 and 4 of SpracheBox name the box. While the derived editor has not filled that many,
    // the German defaults are used.
    const QString caption = SpracheBox->count() > 3 ? SpracheBox->item(3)->text() : QStringLiteral("Fehler");
    const QString text = SpracheBox->count() > 4 ? SpracheBox->item(4)->text() : QStringLiteral("Timeout bei Übertragung");
    ShowErr(caption, text + QStringLiteral("!!"), 0);
    // Unlocking after the box: the request is already gone, so FreigabeSetzen does not withdraw it
    // again.
    FreigabeSetzen(true);
}

// --- requests and results -------------------------------------------------------------------

QString TProgrammEditor::Anfrage(const QString &Befehl, const QString &Daten)
{
    // Zero formatted with "%2.2d" gives "00". Example: Befehl "K" and Daten "3" give "K\t00\t3".
    const QString text = Befehl + QLatin1Char('\t') + QString::asprintf("%2.2d", 0) + QLatin1Char('\t') + Daten;
    if (mKommando)
        mKommando(QStringLiteral("BEFEHL"), text, this);
    return text;
}

// Forgets the request before the call, so AnfrageOffen is false for anything the command entry
// does in response. With no open request, nothing is sent.
void TProgrammEditor::AnfrageBeenden(const char *Topic)
{
    const QString text = mLetzteAnfrage;
    mLetzteAnfrage.clear();
    if (!text.isEmpty() && mKommando)
        mKommando(QString::fromLatin1(Topic), text, this);
}

void TProgrammEditor::EigeneAnfrageAbbrechen()
{
    AnfrageBeenden(TopicAbbrechen);
    mEmpfang.clear();
    mDekodierenAusstehend = false;
}

// The request text is cleared before the unlock, so FreigabeSetzen finds nothing to withdraw and
// sends no withdrawal for a request that is already ended.
void TProgrammEditor::AnfrageAbgebrochen()
{
    if (!AnfrageOffen())
        return;
    mLetzteAnfrage.clear();
    FreigabeSetzen(true);
}

// The editors are emptied and mLeseLeere is set, so an unlock without a result shows the selected
// slot again. A single read sends the row number, for example "3" for row 3. A list read sends no
// data and shows the progress panel at 1.
void TProgrammEditor::LesenClick(bool Liste)
{
    EingabeUebernehmen();
    FelderLoeschen();
    mLeseLeere = true;
    QString befehl = mArt.EinzelLesen;
    QString daten = QString::number(Zeile());
    if (Liste) {
        FortschrittZeigen(1);
        befehl = mArt.ListeLesen;
        daten.clear();
    }
    // Locks before the request goes out. The returned text is kept as the open request.
    FreigabeSetzen(false);
    mLetzteAnfrage = Anfrage(befehl, daten);
}

// ErsterNichtSendbarer gives a negative value when all records may go out, otherwise a 0-based
// index. For a list, index 2 names Programm 3. A single record names the selected row.
bool TProgrammEditor::RecordsGueltig(const QStringList &Records, bool Liste, const QString &Folge)
{
    const qsizetype leer = ErsterNichtSendbarer(Records);
    if (leer < 0)
        return true;
    const int nummer = Liste ? int(leer) + 1 : Zeile();
    const QString feld = Liste ? SlotFehler(nummer) : FelderFehler();
    ShowErr(QStringLiteral("FEHLER"),
            QStringLiteral("Programm %1 enthält ungültige Werte!\r\n").arg(nummer)
                + (feld.isEmpty() ? QString() : feld + QStringLiteral("\r\n")) + Folge,
            0);
    return false;
}

void TProgrammEditor::SendenClick(bool Liste)
{
    EingabeUebernehmen();
    // A list takes the ten slot records and a single program takes the editors' record. The list
    // records are joined with no separator.
    const QStringList records = Liste ? SlotRecords() : QStringList{EinzelRecord()};
    // An empty text would shift the list on the controller or write a broken program; "FFFF"
    // as a program number would write the program elsewhere.
    if (!RecordsGueltig(records, Liste, QStringLiteral("nicht übertragen")))
        return;
    QString befehl = mArt.EinzelSchreiben;
    if (Liste) {
        FortschrittZeigen(1);
        befehl = mArt.ListeSchreiben;
    }
    FreigabeSetzen(false);
    mLetzteAnfrage = Anfrage(befehl, records.join(QString()));
}

// Only the last text is kept. If a decoding is already queued, it will read this newer text.
void TProgrammEditor::ListeEmpfangen(const QString &Text)
{
    mEmpfang = Text;
    // One decoding for the text kept last: a second call before it ran must not decode the
    // consumed, empty text over the slots.
    if (mDekodierenAusstehend)
        return;
    mDekodierenAusstehend = true;
    // Queued, so decoding runs from the event loop after the caller has returned.
    QMetaObject::invokeMethod(this, &TProgrammEditor::ListeDekodieren, Qt::QueuedConnection);
}

void TProgrammEditor::ListeDekodieren()
{
    // TimeOutTimer and EigeneAnfrageAbbrechen clear the pending flag, so a queued call that
    // arrives after them does nothing.
    if (!mDekodierenAusstehend)
        return;
    mDekodierenAusstehend = false;
    // Unlocks before the slots are replaced. Any mLeseLeere redisplay happens first, and then it
    // is overwritten by the decoded list shown from slot 1.
    FreigabeSetzen(true);
    const QString text = mEmpfang;
    mEmpfang.clear();
    ListeAusText(text);
    NamenAnzeigen();
    SlotAnzeigen(1);
    ListeAktiv(true);
}

// --- copy, paste, move ----------------------------------------------------------------------

void TProgrammEditor::KopierenClick()
{
    EingabeUebernehmen();
    const int r = Zeile();
    AblageKopieren(r);
    mAblageName = Name(r);
}

// With an empty buffer nothing changes. Otherwise the selected slot, its name and the editors are
// replaced.
void TProgrammEditor::EinfuegenClick()
{
    EingabeUebernehmen();
    if (AblageLeer())
        return;
    const int r = Zeile();
    AblageEinfuegen(r);
    NameSetzen(r, mAblageName);
    SlotAnzeigen(r);
}

// Swaps both slots and names, then shows the slot at Nach. The grid's selected row is not moved.
void TProgrammEditor::Verschieben(int Von, int Nach)
{
    SlotsTauschen(Von, Nach);
    const QString name = Name(Von);
    NameSetzen(Von, Name(Nach));
    NameSetzen(Nach, name);
    SlotAnzeigen(Nach);
}

// Row 1 can't move up and row 10 can't move down, so those rows do nothing.
void TProgrammEditor::NachObenClick()
{
    EingabeUebernehmen();
    const int r = Zeile();
    if (r > 1)
        Verschieben(r, r - 1);
}

void TProgrammEditor::NachUntenClick()
{
    EingabeUebernehmen();
    const int r = Zeile();
    if (r < 10)
        Verschieben(r, r + 1);
}

// --- files ----------------------------------------------------------------------------------

void TProgrammEditor::LadenClick(bool Liste)
{
    // What was typed belongs to the program it was typed on, before the file replaces what
    // is shown (the buttons take it as the focus leaves, a menu entry or key here).
    EingabeUebernehmen();
    // Filter and extension follow the file type of a list or a single program from TEditorArt.
    TDateiDialog d;
    d.Name = QStringLiteral("OpenDialog1");
    d.Filter = ProgrammDateiFilter(Liste ? mArt.ListenDatei : mArt.EinzelDatei);
    d.Endung = ProgrammDateiEndung(Liste ? mArt.ListenDatei : mArt.EinzelDatei);
    d.Ordner = DialogOrdner;
    const QString pfad = DateiWaehlen(this, d, Dateidialog);
    // An empty path, for example a cancelled dialog, changes nothing.
    if (pfad.isEmpty())
        return;
    QStringList zeilen;
    QString fehler;
    if (Liste) {
        // For a list, the editors and names are cleared and the list disabled before reading. On
        // any failure the list therefore stays invalid, with the cleared names.
        FelderLoeschen();
        NamenLoeschen();
        if (!ProgrammDateiZeilenLesen(pfad, ListenZeilenAnzahl, zeilen, fehler)) {
            DateiFehlerZeigen(this, fehler);
            return;
        }
        for (int r = 1; r <= 10; ++r) {
            if (r >= zeilen.size()) {
                DateiFehlerZeigen(this, ListenindexFehler(r));
                return;
            }
            ListenZeileSetzen(r, zeilen.at(r));
        }
        FelderLoeschen();
        SlotAnzeigen(1);
        NamenAnzeigen();
        ListeAktiv(true);
    } else {
        if (!ProgrammDateiZeilenLesen(pfad, EinzelZeilenAnzahl, zeilen, fehler)) {
            DateiFehlerZeigen(this, fehler);
            return;
        }
        FelderLoeschen();
        if (zeilen.size() < EinzelZeilenAnzahl) {
            DateiFehlerZeigen(this, ListenindexFehler(1));
            return;
        }
        EinzelZeileAnzeigen(zeilen.at(1));
        // What a line without a whole program shows goes nowhere until the operator changes it.
        mUnlesbarGezeigt = mArt.EinzelDatei == TProgrammDateiArt::NivorellProgramm ? !NivorellZeileGanz(zeilen.at(1))
                                                                                   : !GaerZeileGanz(zeilen.at(1));
    }
}

// An empty record is what RecordsGueltig refuses, so such a display is neither sent nor saved
// until a change clears the flag.
QString TProgrammEditor::EinzelRecord()
{
    return mUnlesbarGezeigt ? QString() : FelderRecord();
}

void TProgrammEditor::SpeichernClick(bool Liste)
{
    EingabeUebernehmen();
    const int r = Zeile();
    // The selected row's number goes into the proposed file name and into the lines of a
    // single-program file.
    const QString nummer = ProgrammNummerText(r);
    const QStringList records = Liste ? SlotRecords() : QStringList{EinzelRecord()};
    // A single program that cannot be encoded is not saved: nothing else would be. A list is,
    // with such a program as an empty line, and a box names it.
    if (!Liste && !RecordsGueltig(records, Liste, QStringLiteral("nicht gespeichert")))
        return;
    TDateiDialog d;
    d.Name = QStringLiteral("SaveDialog1");
    d.Speichern = true;
    d.Filter = ProgrammDateiFilter(Liste ? mArt.ListenDatei : mArt.EinzelDatei);
    d.Endung = ProgrammDateiEndung(Liste ? mArt.ListenDatei : mArt.EinzelDatei);
    d.Dateiname = ProgrammDateiVorschlag(Liste ? mArt.ListenDatei : mArt.EinzelDatei, nummer);
    d.Ordner = DialogOrdner;
    const QString pfad = DateiWaehlen(this, d, Dateidialog);
    if (pfad.isEmpty())
        return;
    // A list writes all ten records, and an empty record becomes an empty line. A single file
    // writes only the first record, under the row's number.
    const QStringList zeilen = Liste ? ListenDateiZeilen(records) : EinzelDateiZeilen(nummer, records.first());
    QString fehler;
    if (!ProgrammDateiSchreiben(pfad, zeilen, fehler)) {
        DateiFehlerZeigen(this, fehler);
        return;
    }
    if (!Liste)
        return;
    // Only a list save rewrites the names and drops the marks. The box afterwards names each
    // program saved empty.
    NamenAnzeigen();
    if (const QList<int> leer = LeereProgramme(records); !leer.isEmpty())
        ShowErr(QStringLiteral("FEHLER"), LeerGespeichertText(leer), 0);
}
