/*
 * Turns reordering on at construction; LazyColumn does the rest.
 */
#include "presentation/widgets/reorderable_list.h"

ReorderableList::ReorderableList(QWidget* parent) : LazyColumn(parent) { setReorderable(true); }
