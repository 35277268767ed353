/*
 * Builds a group box with one radio button per item, held in an exclusive QButtonGroup in which
 * each button's id is its item index. Click forwards the group's user clicks; Change is emitted
 * whenever a button becomes checked, for the user's choice and the program's alike.
 */
#include "kit/ui/TRadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent), m_items(items), m_group(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items[i], this);
        // The id equals the item's position, so checkedId is directly the item index.
        m_group->addButton(radio, i);
        layout->addWidget(radio);
    }
    connect(m_group, &QButtonGroup::idClicked, this, &TRadioGroup::Click);
    // idToggled fires for the item left and the item chosen: act on the chosen one.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit Change();
    });
}

int TRadioGroup::ItemIndex() const
{
    // checkedId is -1 when no button is checked.
    return m_group->checkedId();
}

void TRadioGroup::setItemIndex(int index)
{
    if (index < 0) {
        if (QAbstractButton *checked = m_group->checkedButton()) {
            // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted
            // for the moment of unchecking; Change is not emitted, as no button becomes checked.
            m_group->setExclusive(false);
            checked->setChecked(false);
            m_group->setExclusive(true);
        }
        return;
    }
    // An index with no button is ignored, and the current choice stays.
    if (QAbstractButton *radio = m_group->button(index))
        radio->setChecked(true);
}

QString TRadioGroup::selectedText() const
{
    const int index = ItemIndex();
    // The index is a valid position in m_items because ids were assigned from it.
    return index < 0 ? QString() : m_items.at(index);
}

QRadioButton *TRadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}
