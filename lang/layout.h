/* The wizard's geometry in dialog units, shared by every language module and every page template, so that
   all pages have the same margins, header and button row. */
#pragma once

#define WIZARD_FONTSIZE 8
#define WIZARD_FONT "MS Shell Dlg"

#define WIZARD_WIDTH 320
#define WIZARD_HEIGHT 216
#define WIZARD_MARGIN 8

/* The white header band: heading, description below it, the product icon at its right end. */
#define WIZARD_HEADER_HEIGHT 38
#define WIZARD_ICON_WIDTH 34
#define WIZARD_HEADING_X (WIZARD_MARGIN + 4)
#define WIZARD_HEADING_Y 5
#define WIZARD_HEADING_HEIGHT 11
#define WIZARD_DESCRIPTION_X (WIZARD_HEADING_X + 8)
#define WIZARD_DESCRIPTION_Y (WIZARD_HEADING_Y + WIZARD_HEADING_HEIGHT)
/* The texts and the icon end above the band's last rows, where the separator line lies. */
#define WIZARD_HEADER_INNER_HEIGHT (WIZARD_HEADER_HEIGHT - 3)
#define WIZARD_DESCRIPTION_HEIGHT (WIZARD_HEADER_INNER_HEIGHT - WIZARD_DESCRIPTION_Y)
#define WIZARD_HEADTEXT_RIGHT (WIZARD_WIDTH - WIZARD_ICON_WIDTH)

/* The button row: Back and Next side by side, Cancel apart at the right margin. */
#define WIZARD_BUTTON_WIDTH 50
#define WIZARD_BUTTON_HEIGHT 14
#define WIZARD_BUTTON_GAP 7
#define WIZARD_BUTTON_Y (WIZARD_HEIGHT - WIZARD_MARGIN - WIZARD_BUTTON_HEIGHT)
#define WIZARD_CANCEL_X (WIZARD_WIDTH - WIZARD_MARGIN - WIZARD_BUTTON_WIDTH)
#define WIZARD_NEXT_X (WIZARD_CANCEL_X - WIZARD_BUTTON_GAP - WIZARD_BUTTON_WIDTH)
#define WIZARD_BACK_X (WIZARD_NEXT_X - WIZARD_BUTTON_WIDTH)

/* The page area between the header and the button row; page templates have exactly this size and lay out
   their controls from PAGE_MARGIN. */
#define PAGE_Y (WIZARD_HEADER_HEIGHT + 1)
#define PAGE_WIDTH WIZARD_WIDTH
#define PAGE_HEIGHT (WIZARD_BUTTON_Y - 12 - PAGE_Y)
#define PAGE_MARGIN (WIZARD_MARGIN + 6)
#define PAGE_TOP 8
#define PAGE_INNER_WIDTH (PAGE_WIDTH - 2 * PAGE_MARGIN)
#define PAGE_STYLE (DS_CONTROL | DS_SETFONT | WS_CHILD)
