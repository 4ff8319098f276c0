# The categories as the end-to-end scripts click and read them: how many, the
# registry's, the file categories, and where their rows lie. The native test
# CategoryTable.EndToEndRowsAgree keeps these lines in step with
# cleaning/Categories.h and ui/CategoryRows.h, naming any that differs.
CATEGORY_COUNT=7
REGISTRY_CATEGORY=7
FILE_CATEGORIES="1 2 3 4 5 6"
ALL_CATEGORIES="1 2 3 4 5 6 7"
ALL_ON_MASK=1111111
CLEANER_ROW_TOP=64
CLEANER_ROW_HEIGHT=24
CLEANER_LINK_X=438
WIZARD_BOX_TOP=48
WIZARD_BOX_HEIGHT=24

# Client y of category $1's row in the cleaner window, and page y of its box
# in the wizard.
cleaner_row_y() { echo $((CLEANER_ROW_TOP + CLEANER_ROW_HEIGHT * ($1 - 1))); }
# Client x inside the "Details" link of every row.
cleaner_link_x() { echo $((CLEANER_LINK_X + 12)); }
wizard_box_y() { echo $((WIZARD_BOX_TOP + WIZARD_BOX_HEIGHT * ($1 - 1))); }
