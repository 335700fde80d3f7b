// The ATK side of AccessibleFace. GTK gives a window the toolkit draws
// itself (a wxPizza) a plain panel's accessible; for the windows that show
// a face, the class's get_accessible is asked for one of this file's
// objects instead: named, in its role, with a press action, and for a list
// one child object a row.
#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "window/base/accessible_face.h"

namespace {

// Keys for data hung on GObjects: the face, the window and the finished accessible hang on the
// widget, the rows on the list's accessible. The face and window are borrowed pointers; the
// accessible and the rows are stored with a function that releases them.
constexpr char kFaceKey[] = "clip-accessible-face";
constexpr char kWindowKey[] = "clip-accessible-window";
constexpr char kAccessibleKey[] = "clip-accessible";
constexpr char kRowsKey[] = "clip-accessible-rows";

using GetAccessible = AtkObject* (*)(GtkWidget*);

// The get_accessible each changed widget class had before, by type, so that AccessibleOf can still
// serve widgets of that class that show no face.
std::unordered_map<GType, GetAccessible>& Originals() {
  static std::unordered_map<GType, GetAccessible> originals;
  return originals;
}

// Null means that the widget shows no face, or no longer does. The callbacks below test for it
// before they use the face, since ForgetAccessibly can clear it while a reader still holds the
// object.
AccessibleFace* FaceOf(GtkWidget* widget) {
  if (widget == nullptr) return nullptr;
  return static_cast<AccessibleFace*>(
      g_object_get_data(G_OBJECT(widget), kFaceKey));
}

// Null once the object has lost its widget; FaceOf accepts that and answers null in turn.
GtkWidget* WidgetOf(AtkObject* object) {
  return gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
}

// The switch has no default, so a compiler can warn when a new role is missing here. The panel
// role is left for a value outside the enum.
AtkRole AtkRoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::kPushButton:
      return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::kToggleButton:
      return ATK_ROLE_TOGGLE_BUTTON;
    case AccessibleRole::kPageTab:
      return ATK_ROLE_PAGE_TAB;
    case AccessibleRole::kList:
      return ATK_ROLE_LIST;
    case AccessibleRole::kLabel:
      return ATK_ROLE_LABEL;
  }
  return ATK_ROLE_PANEL;
}

// ATK notifies readers when an existing name is set again, so an equal name is left alone. A null
// name was never set, so even an empty text is stored then.
void SetNameIfChanged(AtkObject* object, const wxString& name) {
  const std::string text = name.utf8_string();
  const char* now = atk_object_get_name(object);
  if (now != nullptr && text == now) return;
  atk_object_set_name(object, text.c_str());
}

void Describe(AtkObject* object, const AccessibleFace& face) {
  SetNameIfChanged(object, face.AccessibleName());
  atk_object_set_role(object, AtkRoleOf(face.GetAccessibleRole()));
  atk_object_set_description(
      object, face.AccessibleDescription().utf8_string().c_str());
}

}  // namespace

extern "C" {
GType clip_row_accessible_get_type();
GType clip_accessible_get_type();
}

// A list's row: a child object read as one line.
struct ClipRowAccessible {
  // Must stay the first member: GObject treats a pointer to this struct as one to its parent, and
  // the casts in the row callbacks rely on it.
  AtkObject parent;
  // The row's place in the list and in Rows. RowOf sets it once; the selected state is looked up
  // by it at each question.
  int index;
};
struct ClipRowAccessibleClass {
  AtkObjectClass parent_class;
};
G_DEFINE_TYPE(ClipRowAccessible, clip_row_accessible, ATK_TYPE_OBJECT)

// A drawn window that shows a face.
struct ClipAccessible {
  GtkContainerAccessible parent;
};
struct ClipAccessibleClass {
  GtkContainerAccessibleClass parent_class;
};
static void clip_accessible_action_init(AtkActionIface* iface);
// Every object of this type offers the action interface, even when its face has no press;
// clip_accessible_n_actions then answers 0. The macro also defines clip_accessible_parent_class,
// which the callbacks fall back on.
G_DEFINE_TYPE_WITH_CODE(ClipAccessible, clip_accessible,
                        GTK_TYPE_CONTAINER_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION,
                                              clip_accessible_action_init))

namespace {

using Rows = std::vector<AtkObject*>;

// Slots are null for rows that were never asked for. Only the list's own reference is dropped, so
// a row that a reader has referenced lives on.
void FreeRows(gpointer data) {
  auto* rows = static_cast<Rows*>(data);
  for (AtkObject* row : *rows) {
    if (row != nullptr) g_object_unref(row);
  }
  delete rows;
}

Rows& RowsOf(AtkObject* list) {
  auto* rows = static_cast<Rows*>(g_object_get_data(G_OBJECT(list), kRowsKey));
  if (rows == nullptr) {
    rows = new Rows;
    g_object_set_data_full(G_OBJECT(list), kRowsKey, rows, FreeRows);
  }
  return *rows;
}

// Makes row objects only when asked for: if row 5 is the first one wanted, the vector grows to 6
// slots and the first five stay null. The index must already be checked against the face's row
// count. The result is borrowed from Rows, and its name is refreshed on each call.
AtkObject* RowOf(AtkObject* list, const AccessibleFace& face, int index) {
  Rows& rows = RowsOf(list);
  if (static_cast<int>(rows.size()) <= index) rows.resize(index + 1, nullptr);
  if (rows[index] == nullptr) {
    auto* row = static_cast<ClipRowAccessible*>(
        g_object_new(clip_row_accessible_get_type(), nullptr));
    row->index = index;
    AtkObject* object = ATK_OBJECT(row);
    atk_object_set_role(object, ATK_ROLE_LIST_ITEM);
    atk_object_set_parent(object, list);
    rows[index] = object;
  }
  SetNameIfChanged(rows[index], face.AccessibleRowText(index));
  return rows[index];
}

// The face of a list's object; null for any other.
const AccessibleFace* ListFaceOf(AtkObject* object) {
  const AccessibleFace* face = FaceOf(WidgetOf(object));
  return face != nullptr && face->GetAccessibleRole() == AccessibleRole::kList
             ? face
             : nullptr;
}

// Goes from the row to its list, the list's widget and that widget's face. Null at any step means
// the row has nothing left to describe.
AccessibleFace* FaceOfRow(AtkObject* row) {
  AtkObject* list = atk_object_get_parent(row);
  if (list == nullptr || !GTK_IS_ACCESSIBLE(list)) return nullptr;
  return FaceOf(WidgetOf(list));
}

}  // namespace

static gint clip_row_index_in_parent(AtkObject* object) {
  return reinterpret_cast<ClipRowAccessible*>(object)->index;
}

static AtkStateSet* clip_row_ref_state_set(AtkObject* object) {
  AtkStateSet* states = atk_state_set_new();
  const AccessibleFace* face = FaceOfRow(object);
  if (face == nullptr) {
    // A reader may keep a row after its window was forgotten; the row then reports itself defunct
    // instead of asking a face that may be gone.
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  for (AtkStateType state :
       {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE,
        ATK_STATE_SHOWING, ATK_STATE_SELECTABLE}) {
    atk_state_set_add_state(states, state);
  }
  const int index = reinterpret_cast<ClipRowAccessible*>(object)->index;
  if (face->IsAccessibleRowSelected(index)) {
    atk_state_set_add_state(states, ATK_STATE_SELECTED);
  }
  return states;
}

// Name, role and parent need no override: RowOf stores them in the AtkObject itself.
static void clip_row_accessible_class_init(ClipRowAccessibleClass* klass) {
  AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
  object->get_index_in_parent = clip_row_index_in_parent;
  object->ref_state_set = clip_row_ref_state_set;
}

static void clip_row_accessible_init(ClipRowAccessible* row) {
  row->index = 0;
}

// A list's children are its rows; other objects keep their widgets'.
static gint clip_accessible_n_children(AtkObject* object) {
  const AccessibleFace* face = ListFaceOf(object);
  if (face == nullptr) {
    return ATK_OBJECT_CLASS(clip_accessible_parent_class)
        ->get_n_children(object);
  }
  return face->AccessibleRowCount();
}

static AtkObject* clip_accessible_ref_child(AtkObject* object, gint index) {
  const AccessibleFace* face = ListFaceOf(object);
  if (face == nullptr) {
    return ATK_OBJECT_CLASS(clip_accessible_parent_class)
        ->ref_child(object, index);
  }
  // A reader may ask with a count from before the list shrank, so the range is checked against the
  // face's present count.
  if (index < 0 || index >= face->AccessibleRowCount()) return nullptr;
  // The caller of ref_child owns a reference, so one is added to the one Rows keeps.
  return ATK_OBJECT(g_object_ref(RowOf(object, *face, index)));
}

// Adds to the states the parent class works out from the widget. The face's one selected flag
// reads as selected on a tab, and as checked and pressed on a toggle button.
static AtkStateSet* clip_accessible_ref_state_set(AtkObject* object) {
  AtkStateSet* states =
      ATK_OBJECT_CLASS(clip_accessible_parent_class)->ref_state_set(object);
  const AccessibleFace* face = FaceOf(WidgetOf(object));
  if (face == nullptr) return states;
  if (face->GetAccessibleRole() == AccessibleRole::kPageTab) {
    atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
    if (face->IsAccessiblySelected()) {
      atk_state_set_add_state(states, ATK_STATE_SELECTED);
    }
  }
  if (face->GetAccessibleRole() == AccessibleRole::kToggleButton) {
    atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
    if (face->IsAccessiblySelected()) {
      atk_state_set_add_state(states, ATK_STATE_CHECKED);
      atk_state_set_add_state(states, ATK_STATE_PRESSED);
    }
  }
  return states;
}

static void clip_accessible_class_init(ClipAccessibleClass* klass) {
  AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
  object->get_n_children = clip_accessible_n_children;
  object->ref_child = clip_accessible_ref_child;
  object->ref_state_set = clip_accessible_ref_state_set;
}

static void clip_accessible_init(ClipAccessible*) {}

// TRUE means that the press was queued, not that it has happened. The only action is index 0, and
// a disabled window refuses it as it would a click.
static gboolean clip_accessible_do_action(AtkAction* action, gint index) {
  GtkWidget* widget = WidgetOf(ATK_OBJECT(action));
  const AccessibleFace* face = FaceOf(widget);
  if (index != 0 || face == nullptr || !face->HasAccessibleAction()) {
    return FALSE;
  }
  auto* window =
      static_cast<wxWindow*>(g_object_get_data(G_OBJECT(widget), kWindowKey));
  if (window == nullptr || !window->IsEnabled()) return FALSE;
  // A reader's call must not wait for what the press opens.
  window->CallAfter([window] {
    // The face is looked up again because ForgetAccessibly may have run between the reader's call
    // and this one; the press is then dropped.
    AccessibleFace* now = FaceOf(static_cast<GtkWidget*>(window->GetHandle()));
    if (now != nullptr) now->DoAccessibleAction();
  });
  return TRUE;
}

static gint clip_accessible_n_actions(AtkAction* action) {
  const AccessibleFace* face = FaceOf(WidgetOf(ATK_OBJECT(action)));
  return face != nullptr && face->HasAccessibleAction() ? 1 : 0;
}

static const gchar* clip_accessible_action_name(AtkAction*, gint index) {
  return index == 0 ? "click" : nullptr;
}

static void clip_accessible_action_init(AtkActionIface* iface) {
  iface->do_action = clip_accessible_do_action;
  iface->get_n_actions = clip_accessible_n_actions;
  iface->get_name = clip_accessible_action_name;
}

namespace {

// A subclass set up after its parent class was changed inherits AccessibleOf without an entry of
// its own, so the search climbs to the nearest ancestor that has one.
GetAccessible OriginalOf(GtkWidget* widget) {
  for (GType type = G_OBJECT_TYPE(widget); type != 0;
       type = g_type_parent(type)) {
    const auto found = Originals().find(type);
    if (found != Originals().end()) return found->second;
  }
  return nullptr;
}

// Null until the accessible was first asked for. The Tell functions use this so that they don't
// build objects nobody has read.
AtkObject* CachedAccessible(GtkWidget* widget) {
  return static_cast<AtkObject*>(
      g_object_get_data(G_OBJECT(widget), kAccessibleKey));
}

AtkObject* AccessibleOf(GtkWidget* widget) {
  const AccessibleFace* face = FaceOf(widget);
  // The class hook also catches widgets without a face, among them those already forgotten; they
  // get the accessible their class gave before.
  if (face == nullptr) return OriginalOf(widget)(widget);
  if (AtkObject* cached = CachedAccessible(widget)) return cached;
  AtkObject* accessible = ATK_OBJECT(
      g_object_new(clip_accessible_get_type(), "widget", widget, nullptr));
  atk_object_initialize(accessible, widget);
  // The widget takes over the reference from g_object_new, so callers get a borrowed pointer, as
  // get_accessible promises.
  g_object_set_data_full(G_OBJECT(widget), kAccessibleKey, accessible,
                         g_object_unref);
  Describe(accessible, *face);
  return accessible;
}

// Once for each class of drawn window: its accessibles come from here.
void AskUsForAccessibles(GtkWidget* widget) {
  const GType type = G_OBJECT_TYPE(widget);
  // For a second window of the same class the hook is already in place; saving it again would
  // record AccessibleOf as its own original, and it would call itself without end.
  if (Originals().count(type) != 0) return;
  GtkWidgetClass* klass = GTK_WIDGET_GET_CLASS(widget);
  Originals()[type] = klass->get_accessible;
  klass->get_accessible = AccessibleOf;
}

GtkWidget* WidgetOf(wxWindow& window) {
  return static_cast<GtkWidget*>(window.GetHandle());
}

}  // namespace

void ExposeAccessibly(wxWindow& window, AccessibleFace& face) {
  GtkWidget* widget = WidgetOf(window);
  if (widget == nullptr) return;
  AskUsForAccessibles(widget);
  // Neither pointer is owned or watched, so face and window must stay alive until
  // ForgetAccessibly. A window without a native widget was turned away above, so this has to come
  // after the window's creation.
  g_object_set_data(G_OBJECT(widget), kFaceKey, &face);
  g_object_set_data(G_OBJECT(widget), kWindowKey, &window);
}

// Clears only the two pointers; the class hook and the cached accessible stay. With no face to
// find, rows turn defunct, the action count drops to 0 and a queued press does nothing.
void ForgetAccessibly(wxWindow& window) {
  GtkWidget* widget = WidgetOf(window);
  if (widget == nullptr) return;
  g_object_set_data(G_OBJECT(widget), kFaceKey, nullptr);
  g_object_set_data(G_OBJECT(widget), kWindowKey, nullptr);
}

void TellAccessibleChange(wxWindow& window) {
  GtkWidget* widget = WidgetOf(window);
  const AccessibleFace* face = FaceOf(widget);
  AtkObject* accessible =
      widget != nullptr ? CachedAccessible(widget) : nullptr;
  // With no cached accessible there is nobody to tell: the first question will describe the face
  // as it is then.
  if (face == nullptr || accessible == nullptr) return;
  Describe(accessible, *face);
  if (face->GetAccessibleRole() == AccessibleRole::kPageTab) {
    atk_object_notify_state_change(accessible, ATK_STATE_SELECTED,
                                   face->IsAccessiblySelected());
  }
  if (face->GetAccessibleRole() == AccessibleRole::kToggleButton) {
    atk_object_notify_state_change(accessible, ATK_STATE_CHECKED,
                                   face->IsAccessiblySelected());
  }
  if (face->GetAccessibleRole() != AccessibleRole::kList) return;
  Rows& rows = RowsOf(accessible);
  const int count = face->AccessibleRowCount();
  // Drops rows from the end so that the remaining indexes stay right. With 5 slots and a count of
  // 3, rows 4 and 3 go; after pop_back the size is the index of the row just removed.
  while (static_cast<int>(rows.size()) > count) {
    AtkObject* gone = rows.back();
    rows.pop_back();
    if (gone == nullptr) continue;
    g_signal_emit_by_name(accessible, "children-changed::remove",
                          static_cast<guint>(rows.size()), gone);
    // Released only after the signal, whose handlers still receive the row.
    g_object_unref(gone);
  }
  // Only rows that were already made are refreshed; RowOf renames those whose text changed, which
  // tells readers.
  for (int index = 0; index < static_cast<int>(rows.size()); ++index) {
    if (rows[index] != nullptr) RowOf(accessible, *face, index);
  }
}

void TellAccessibleRowSelected(wxWindow& window, int row) {
  GtkWidget* widget = WidgetOf(window);
  const AccessibleFace* face = FaceOf(widget);
  AtkObject* accessible =
      widget != nullptr ? CachedAccessible(widget) : nullptr;
  if (face == nullptr || accessible == nullptr || row < 0 ||
      row >= face->AccessibleRowCount()) {
    return;
  }
  // Makes the row if no reader has asked for it yet, since both notices need an object to point
  // at.
  AtkObject* object = RowOf(accessible, *face, row);
  atk_object_notify_state_change(object, ATK_STATE_SELECTED, TRUE);
  // Rows are no widgets and can't take the keyboard focus, so the list names the child that is now
  // the active one.
  g_signal_emit_by_name(accessible, "active-descendant-changed", object);
}

void NameAccessibly(wxWindow& window, const wxString& name) {
  GtkWidget* widget = WidgetOf(window);
  if (widget == nullptr) return;
  // Works without a face: gtk_widget_get_accessible makes the accessible if there is none yet, and
  // the name is stored on it.
  atk_object_set_name(gtk_widget_get_accessible(widget),
                      name.utf8_string().c_str());
  // A list the toolkit scrolls (a data view) is read, and focused, inside.
  if (GTK_IS_SCROLLED_WINDOW(widget)) {
    if (GtkWidget* inner = gtk_bin_get_child(GTK_BIN(widget))) {
      atk_object_set_name(gtk_widget_get_accessible(inner),
                          name.utf8_string().c_str());
    }
  }
}
