// The lazy column with reordering on: the menu pages' lists, whose rows are lifted by a long
// press and dropped elsewhere (see lazy_column.h).
#pragma once

#include "presentation/widgets/lazy_column.h"

class ReorderableList : public LazyColumn {
  Q_OBJECT
 public:
  explicit ReorderableList(QWidget* parent = nullptr);
};
