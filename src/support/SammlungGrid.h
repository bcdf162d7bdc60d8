#pragma once

// Enter handling and editing of the editable grids (QTableWidget laid out as a string grid:
// row 0 and column 0 are the fixed caption cells).

#include <QChar>

class QObject;
class QTableWidget;

// Called from a grid's key-press handling. When Sender is a QTableWidget and Key is Enter
// (character 13), Key becomes character 0 (the grid must not see it) and the current cell
// moves one column to the right, from the last column to column 1 of the next row, and from
// the last cell back to column 1 of row 1. Anything else is left alone.
void GridEnterWeiter(QObject *Sender, QChar &Key);

// How a cell of an editable grid is edited: a key typed on the current cell opens its editor
// with that key, whether the cell was clicked just now or long ago; a double click or F2 opens
// it with the cell's text. A click on the current cell opens nothing: Qt's delayed editor
// (it waits a double-click time) let the keys typed meanwhile search the grid and move the
// cell cursor instead of reaching the cell.
void GridEditierbar(QTableWidget *Grid);
