/*
 * A read-only table view over its own ResultModel. It turns a double click, or Enter on the
 * current cell, into cellOpened when the cell is a record's cell. Cells, RowCount and ColCount
 * simply pass through to the model.
 */
#include "browse/ui/TResultGrid.h"

#include "browse/ui/ResultModel.h"

#include <QHeaderView>
#include <QKeyEvent>

TResultGrid::TResultGrid(QWidget *parent) : QTableView(parent), m_model(new ResultModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(17);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // View rows count from 0 with no header row, but Cells counts the header as row 0, hence
        // row + 1. Rows at or past recordCount() are ignored.
        if (index.isValid() && m_model->recordCount() > index.row())
            emit cellOpened(index.column(), index.row() + 1);
    });
}

void TResultGrid::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex index = currentIndex();
    // Only Enter on a record cell is taken here. Returning stops QTableView from also handling the
    // key; every other key goes on to QTableView.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && index.isValid()
        && m_model->recordCount() > index.row()) {
        emit cellOpened(index.column(), index.row() + 1);
        return;
    }
    QTableView::keyPressEvent(event);
}

QString TResultGrid::Cells(int column, int row) const
{
    return m_model->Cells(column, row);
}

qint64 TResultGrid::RowCount() const
{
    return m_model->RowCount();
}

int TResultGrid::ColCount() const
{
    return m_model->ColCount();
}
