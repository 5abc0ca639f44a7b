/*
 * Builds the two-level lab tree from an ExampleLabsFile and maps between its nodes and the
 * SectionRef and LabRef places the rest of the labs code uses. read_lab_tree turns each section
 * into a root node and each of its labs into a child. named_node stores each name's raw bytes
 * beside the shown text, so node_text can give back the exact name the list holds. section_of and
 * lab_of read a node's place and name; node_at goes the other way, from a place to whatever node
 * sits there now.
 */
#include "labs/ui/example_lab_tree.h"

#include <QTreeWidget>

#include "platform/ui/plain_text.h"
#include "platform/ui/room_to_show.h"

namespace vexlab::labs {

namespace {

// The name as the list holds it, also when its bytes are no UTF-8 and the
// node's text could not give them back.
constexpr int kListedName = Qt::UserRole;

// The name is kept twice: as the shown QString, which cannot carry bytes that are no UTF-8, and as
// raw bytes under kListedName for node_text.
QTreeWidgetItem* named_node(const std::string& name) {
    auto* node = new QTreeWidgetItem({QString::fromStdString(name)});
    node->setData(0, kListedName, QByteArray::fromStdString(name));
    node->setToolTip(0, platform::tool_tip(node->text(0)));
    return node;
}

// A node outside any tree stands at no place of the list.
std::size_t place(int index) {
    // A -1 from Qt becomes the largest size_t, so node_at's range check turns such a place down.
    return index < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(index);
}

}  // namespace

std::optional<std::string> read_lab_tree(QTreeWidget& tree, const ExampleLabsFile& file) {
    std::vector<LabSection> sections;
    try {
        // The reader is asked before the tree is touched, so a refused list adds no node.
        sections = file.read_lab_tree();
    } catch (const LabsListError& error) {
        return error.message();
    }
    for (const LabSection& section : sections) {
        QTreeWidgetItem* node = named_node(section.name);
        tree.addTopLevelItem(node);
        for (const std::string& lab : section.labs) node->addChild(named_node(lab));
    }
    return std::nullopt;
}

int fit_tree_to_names(QTreeWidget& tree, int least) {
    return platform::fit_to_items(&tree, least, 2 * least);
}

std::string node_text(const QTreeWidgetItem& node) {
    const QVariant listed = node.data(0, kListedName);
    // Nodes made by named_node carry the bytes; the shown text is the answer only for a node
    // without them.
    if (listed.isValid()) return listed.toByteArray().toStdString();
    return node.text(0).toStdString();
}

SectionRef section_of(QTreeWidgetItem& section_node) {
    QTreeWidget* tree = section_node.treeWidget();
    const int index = tree ? tree->indexOfTopLevelItem(&section_node) : -1;
    return {place(index), node_text(section_node)};
}

LabRef lab_of(QTreeWidgetItem& lab_node) {
    QTreeWidgetItem* section = lab_node.parent();
    // A lab node with no parent gets the no-place value for both its section and itself, where
    // node_at finds nothing.
    if (!section) return {{place(-1), {}}, place(-1), node_text(lab_node)};
    return {section_of(*section), place(section->indexOfChild(&lab_node)), node_text(lab_node)};
}

QTreeWidgetItem* node_at(QTreeWidget& tree, const SectionRef& section) {
    // The unsigned comparison also turns down the no-place value that place(-1) gives.
    if (section.index >= static_cast<std::size_t>(tree.topLevelItemCount())) return nullptr;
    return tree.topLevelItem(static_cast<int>(section.index));
}

QTreeWidgetItem* node_at(QTreeWidget& tree, const LabRef& lab) {
    QTreeWidgetItem* section = node_at(tree, lab.section);
    if (!section || lab.index >= static_cast<std::size_t>(section->childCount())) return nullptr;
    return section->child(static_cast<int>(lab.index));
}

}  // namespace vexlab::labs
