// Live form state: clicks on check boxes, radio buttons and anchors, values written and read,
// the selected option, the focus and its selection.
#include "html_test_support.h"

using namespace html_test;

namespace {

const char form_page[] =
    "<body><form><input id=box type=checkbox><input id=r1 type=radio name=g checked>"
    "<input id=r2 type=radio name=g><input id=other type=radio name=h checked>"
    "<input id=field type=text value=start><select id=s><option>one</option><option selected>two</option>"
    "</select><textarea id=area>a\nb</textarea></form><a id=link href='next.htm' target=main><b id=inside>go</b></a>"
    "</body>";

bool checked(IUnknown* document, const char16_t* id) {
  Ref<IHTMLOptionButtonElement> button =
      as<IHTMLOptionButtonElement>(element_by_id(document, id).get(), IID_IHTMLOptionButtonElement);
  VARIANT_BOOL state = 1;
  EXPECT_EQ(S_OK, button->get_checked(&state));
  EXPECT_TRUE(state == VARIANT_TRUE || state == VARIANT_FALSE);
  return state == VARIANT_TRUE;
}

TEST(FormState, ClicksToggleCheckBoxesAndSelectRadioButtonsWithinTheirGroup) {
  Ref<IUnknown> document = document_from(form_page);
  struct Step {
    const char16_t* clicked;
    bool box, r1, r2, other;
  } steps[] = {
      {u"box", true, true, false, true},
      {u"r2", true, false, true, true},
      {u"box", false, false, true, true},
      {u"r2", false, false, true, true},
      {u"r1", false, true, false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(narrow(step.clicked));
    ASSERT_EQ(S_OK, element_by_id(document.get(), step.clicked)->click());
    EXPECT_EQ(step.box, checked(document.get(), u"box"));
    EXPECT_EQ(step.r1, checked(document.get(), u"r1"));
    EXPECT_EQ(step.r2, checked(document.get(), u"r2"));
    EXPECT_EQ(step.other, checked(document.get(), u"other"));
  }
  Ref<IHTMLOptionButtonElement> box =
      as<IHTMLOptionButtonElement>(element_by_id(document.get(), u"box").get(), IID_IHTMLOptionButtonElement);
  ASSERT_EQ(S_OK, box->put_checked(VARIANT_TRUE));
  EXPECT_TRUE(checked(document.get(), u"box"));
}

// An input of a type the browser does not know (a search, e-mail, telephone, address or number
// field of a newer page), as one without a type, is a text field: its type reads "text" and its
// value is live; the types it knows keep their own.
TEST(FormState, AnInputOfATypeTheBrowserDoesNotKnowIsATextField) {
  Ref<IUnknown> document = document_from(
      "<body><form><input id=search type=search value=trams><input id=mail type=EMAIL><input id=tel type=tel>"
      "<input id=none><input id=number type=number><input id=box type=checkbox><input id=pass type=Password>"
      "<input id=hidden type=hidden></form></body>");
  struct Case {
    const char16_t* id;
    const char16_t* type;
  } const cases[] = {{u"search", u"text"},    {u"mail", u"text"},  {u"tel", u"text"},
                     {u"none", u"text"},      {u"number", u"text"}, {u"box", u"checkbox"},
                     {u"pass", u"password"},  {u"hidden", u"hidden"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(c.id));
    Ref<IHTMLInputElement> input =
        as<IHTMLInputElement>(element_by_id(document.get(), c.id).get(), IID_IHTMLInputElement);
    BSTR type = nullptr;
    ASSERT_EQ(S_OK, input->get_type(&type));
    EXPECT_EQ(std::u16string(c.type), taken(type));
  }
  Ref<IHTMLInputTextElement> search =
      as<IHTMLInputTextElement>(element_by_id(document.get(), u"search").get(), IID_IHTMLInputTextElement);
  ASSERT_TRUE(search);
  BSTR value = nullptr;
  ASSERT_EQ(S_OK, search->get_value(&value));
  EXPECT_EQ(u"trams", taken(value));
}

TEST(FormState, ValuesAndTheSelectedOptionAreLive) {
  Ref<IUnknown> document = document_from(form_page);
  Ref<IHTMLInputTextElement> field =
      as<IHTMLInputTextElement>(element_by_id(document.get(), u"field").get(), IID_IHTMLInputTextElement);
  BSTR text = nullptr;
  ASSERT_EQ(S_OK, field->get_value(&text));
  EXPECT_EQ(u"start", taken(text));
  BSTR typed = SysAllocString(u"typed");
  ASSERT_EQ(S_OK, field->put_value(typed));
  SysFreeString(typed);
  ASSERT_EQ(S_OK, field->get_value(&text));
  EXPECT_EQ(u"typed", taken(text));

  Ref<IHTMLTextAreaElement> area =
      as<IHTMLTextAreaElement>(element_by_id(document.get(), u"area").get(), IID_IHTMLTextAreaElement);
  ASSERT_EQ(S_OK, area->get_value(&text));
  EXPECT_EQ(u"a\r\nb", taken(text));

  Ref<IHTMLSelectElement> select =
      as<IHTMLSelectElement>(element_by_id(document.get(), u"s").get(), IID_IHTMLSelectElement);
  LONG index = -2, size = 0;
  ASSERT_EQ(S_OK, select->get_selectedIndex(&index));
  EXPECT_EQ(1, index);
  ASSERT_EQ(S_OK, select->get_size(&size));
  EXPECT_EQ(1, size);
  ASSERT_EQ(S_OK, select->put_selectedIndex(0));
  Ref<IDispatch> options_dispatch;
  ASSERT_EQ(S_OK, select->get_options(options_dispatch.out()));
  Ref<IHTMLElementCollection> options = as<IHTMLElementCollection>(options_dispatch.get(), IID_IHTMLElementCollection);
  select->get_selectedIndex(&index);
  Ref<IDispatch> chosen;
  options->item(number_variant(index), number_variant(0), chosen.out());
  ASSERT_EQ(S_OK, as<IHTMLOptionElement>(chosen.get(), IID_IHTMLOptionElement)->get_text(&text));
  EXPECT_EQ(u"one", taken(text));
  ASSERT_EQ(S_OK, select->put_selectedIndex(7));
  select->get_selectedIndex(&index);
  EXPECT_EQ(-1, index);
}

TEST(FormState, AClickInsideAnAnchorIsReportedToTheBrowser) {
  Ref<IUnknown> document = document_from(form_page);
  std::vector<std::u16string> reported;
  ASSERT_TRUE(host::set_html_link_observer(document.get(), [&](const std::u16string& href, const std::u16string& target) {
    reported.push_back(href + u"|" + target);
  }));
  element_by_id(document.get(), u"inside")->click();
  element_by_id(document.get(), u"field")->click();
  ASSERT_EQ(1u, reported.size());
  EXPECT_EQ(u"http://www.example.com/pages/next.htm|main", reported[0]);
  Ref<IHTMLAnchorElement> anchor =
      as<IHTMLAnchorElement>(element_by_id(document.get(), u"link").get(), IID_IHTMLAnchorElement);
  BSTR href = nullptr;
  ASSERT_EQ(S_OK, anchor->get_href(&href));
  EXPECT_EQ(u"http://www.example.com/pages/next.htm", taken(href));
}

TEST(FormState, TheFocusedFieldKeepsASelection) {
  Ref<IUnknown> document = document_from(form_page);
  Ref<IHTMLElement> field = element_by_id(document.get(), u"field");
  ASSERT_EQ(S_OK, as<IHTMLElement2>(field.get(), IID_IHTMLElement2)->focus());
  IUnknown* focused = nullptr;
  LONG start = -1, end = -1;
  ASSERT_TRUE(host::html_focus(document.get(), &focused, &start, &end));
  EXPECT_EQ(identity(field.get()), focused);
  if (focused != nullptr) focused->Release();
  EXPECT_EQ(5, start);  // the caret after the value
  EXPECT_EQ(5, end);
  Ref<IHTMLSelectionObject> selection;
  as<IHTMLDocument2>(document.get(), IID_IHTMLDocument2)->get_selection(selection.out());
  BSTR type = nullptr;
  selection->get_type(&type);
  EXPECT_EQ(u"None", taken(type));
  ASSERT_TRUE(host::set_html_selection(document.get(), 1, 99));
  host::html_focus(document.get(), nullptr, &start, &end);
  EXPECT_EQ(1, start);
  EXPECT_EQ(5, end);
  selection->get_type(&type);
  EXPECT_EQ(u"Text", taken(type));
  as<IHTMLElement2>(element_by_id(document.get(), u"box").get(), IID_IHTMLElement2)->focus();
  EXPECT_FALSE(host::set_html_selection(document.get(), 0, 0));  // a check box takes no text
}

// A shorter value put through either flavour keeps the focused field's selection within it.
TEST(FormState, ANewValueKeepsTheFocusedFieldsSelectionWithinItInBothFlavours) {
  struct Case {
    host::HtmlFlavour flavour;
    HRESULT (*focus)(IUnknown* document);
    HRESULT (*put_value)(IUnknown* document, BSTR value);
  } cases[] = {
      {host::HtmlFlavour::mshtml,
       [](IUnknown* document) {
         return as<IHTMLElement2>(element_by_id(document, u"field").get(), IID_IHTMLElement2)->focus();
       },
       [](IUnknown* document, BSTR value) {
         return as<IHTMLInputTextElement>(element_by_id(document, u"field").get(), IID_IHTMLInputTextElement)
             ->put_value(value);
       }},
      {host::HtmlFlavour::compact, [](IUnknown* document) { return compact_by_id(document, u"field")->focus(); },
       [](IUnknown* document, BSTR value) {
         return as<ICompactTextInput>(compact_by_id(document, u"field").get(), IID_ICompactTextInput)
             ->put_value(value);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flavour == host::HtmlFlavour::compact ? "compact" : "mshtml");
    Ref<IUnknown> document = document_from(form_page, c.flavour);
    ASSERT_EQ(S_OK, c.focus(document.get()));
    ASSERT_TRUE(host::set_html_selection(document.get(), 1, 5));  // "tart" of "start"
    BSTR shorter = SysAllocString(u"ab");
    ASSERT_EQ(S_OK, c.put_value(document.get(), shorter));
    SysFreeString(shorter);
    LONG start = -1, end = -1;
    ASSERT_TRUE(host::html_focus(document.get(), nullptr, &start, &end));
    EXPECT_EQ(1, start);
    EXPECT_EQ(2, end);
  }
}

}  // namespace
