// Unit tests of DECLARE, VAR, PARAMETERS and CLEAR and of the declaration
// item syntax, at error level -3 with the pending error read back.
#include "core/expr/declaration_list.h"
#include "core/message_table.h"
#include "core/text_helpers.h"
#include "eval_fixture.h"
#include "statement_outcome.h"
#include "tests/unit/coded_executor.h"

namespace {

// Runs the declaring statements on argument text and reads the results back from the variable and
// array tables, the call frames and the pending error. Declare, Var and Run feed a statement, Eval
// reads a name as an expression would, and Variable and Array look at the entry itself. Names are
// matched in upper case, and a call frame marks where its locals begin, so undoing it drops them
// and uncovers the older entries. Further tests hold prepared lists against the general run over
// the same text, and coded type letters against type words.
TEST_F(EvalTest, DeclareEveryTypeZeroed) {
  Declare("a%, b&, c$, d!, e#, f², g³, WIDE w, HASH h[], INT i, LONG l, QUAD q");
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_TRUE(StatementHandled);
  // A name declared with a suffix keeps it in the table, as in "F²", while one declared with a
  // type word is stored bare, as in "W".
  const struct {
    const char* Name;
    char Type;
    const char* Text;
    uint8_t ValueType;
  } cases[] = {
      {"A%", '%', "0", VT_INT},        {"B&", '&', "0", VT_LONG},
      {"C$", '$', "", VT_STRING},      {"D!", '!', "0.000000", VT_FLOAT},
      {"F²", '\xB2', "0", VT_INT64},   {"G³", '\xB3', "0.000000", VT_SINGLE},
      {"W", '\xB5', "", VT_WIDESTRING}, {"I", '%', "0", VT_INT},
      {"L", '&', "0", VT_LONG},        {"Q", '\xB2', "0", VT_INT64},
  };
  for (const auto& c : cases) {
    ASSERT_NE(Variable(c.Name), nullptr) << c.Name;
    EXPECT_EQ(Variable(c.Name)->TypeChar, c.Type) << c.Name;
    const TRPar& r = Eval(c.Name);
    EXPECT_EQ(ErrorNumber, 0) << c.Name;
    EXPECT_EQ(r.Text, c.Text) << c.Name;
    EXPECT_EQ(r.ValueType, c.ValueType) << c.Name;
  }
  // An area without a block reads as 0 with error 243.
  ASSERT_NE(Variable("E#"), nullptr);
  // A blank as Kind marks an area that has no block yet.
  EXPECT_EQ(Variable("E#")->Cell->Area.Kind, ' ');
  Eval("e#");
  EXPECT_EQ(ErrorNumber, Err::AreaNotDimensioned);
  ASSERT_NE(Array("H"), nullptr);
  EXPECT_TRUE(Array("H")->IsDynamic);
  // Hash arrays have a type character of their own, the double quote, since their name carries no
  // suffix.
  EXPECT_EQ(Array("H")->TypeChar, '"');
}

TEST_F(EvalTest, TypeWordsCarryOver) {
  // A type word holds for the items after it until another one replaces it, so b is a string and d
  // an integer.
  Declare("STRING a, b, INT c, d");
  EXPECT_EQ(GetVarType("a"), '$');
  EXPECT_EQ(GetVarType("b"), '$');
  EXPECT_EQ(GetVarType("c"), '%');
  EXPECT_EQ(GetVarType("d"), '%');
  EXPECT_TRUE(IsVarOfType("D", '%'));
  Declare("STRING x, y%, z");  // a suffix passes no type word on
  EXPECT_EQ(ErrorNumber, Err::VarTypeMissing);
  EXPECT_EQ(ErrorText, "Z");
  // Items are entered from left to right and stay when a later one fails: X and Y% exist although
  // Z raised the error.
  EXPECT_NE(Variable("X"), nullptr);
  EXPECT_NE(Variable("Y%"), nullptr);
  EXPECT_TRUE(StatementHandled);  // the statement was DECLARE, though it failed
}

TEST_F(EvalTest, DeclareArrays) {
  Declare("a%[10], m![2, 3], c$[1, 1, 1], d%[]");
  EXPECT_EQ(ErrorNumber, 0);
  // A bound is the highest index, not the number of elements: [10] gives 11, [2, 3] gives 3 * 4 =
  // 12 and [1, 1, 1] gives 2 * 2 * 2 = 8.
  EXPECT_EQ(Array("A%")->Count, 11);
  EXPECT_EQ(GetArrayLength(*Array("A%")), 11);
  EXPECT_EQ(Array("M!")->Count, 12);
  EXPECT_EQ(Array("M!")->Bound2, 3);
  EXPECT_EQ(Array("C$")->Count, 8);
  EXPECT_TRUE(Array("D%")->IsDynamic);
  EXPECT_EQ(GetArrayLength(*Array("D%")), 0);
  StatementKeyword = "DECLARE";
  Declare("n%[k% + 2]");  // undeclared names in bounds read as 0
  EXPECT_EQ(ErrorNumber, 0);
  // k% + 2 is 0 + 2, and a highest index of 2 makes three elements.
  EXPECT_EQ(Array("N%")->Count, 3);
}

TEST_F(EvalTest, DeclarationErrors) {
  // Detail is the text the error carries: the upper-cased name or item, the bare bound "5" for a
  // hash array with a fixed size, or nothing.
  struct Case {
    const char* Args;
    int Error;
    const char* Detail;
  } cases[] = {
      {"", Err::VarNameExpected, ""},
      {"x", Err::VarTypeMissing, "X"},
      {"INT x%", Err::BadVarName, "INT X%"},
      {"BOGUS x", Err::BadVarType, "BOGUS"},
      {"INT a b", Err::BadVarName, "A B"},
      {", a%", Err::BadVarName, ""},
      {"a%, ", Err::BadVarName, ""},
      {"[3]", Err::BadVarName, "[3]"},
      {"a%[1, 2, 3, 4]", Err::TooManyDimensions, ""},
      {"HASH h[5]", Err::StaticHashArray, "5"},
      {"HASH h", Err::BadVarName, "H"},
      {"a%[-1]", Err::NegativeElements, ""},
      {"a%[2, -3]", Err::NegativeElements, ""},
      {"a%, a%", Err::DeclaredTwice, "A%"},
      {"a%[], A%[]", Err::DeclaredTwice, "A%"},
  };
  for (const Case& c : cases) {
    // Without the reset, a% from one case would turn the next one into a duplicate.
    ResetTables();
    Declare(c.Args);
    EXPECT_EQ(ErrorNumber, c.Error) << c.Args;
    EXPECT_EQ(ErrorText, c.Detail) << c.Args;
  }
  // A refused array leaves no entry behind.
  for (const char* args : {"HASH h[5]", "a%[-1]", "a%[1, 2, 3, 4]"}) {
    ResetTables();
    Declare(args);
    EXPECT_EQ(ArrayCount, 0) << args;
  }
  ResetTables();
  Declare("a%, a%[]");  // simple variables and arrays are separate name spaces
  EXPECT_EQ(ErrorNumber, 0);
}

TEST_F(EvalTest, VarWithInitialValues) {
  Var("n% = 2 * 3");
  Var("l& = -5");
  Var("t$ = \"a\" + \"b\"");
  Var("f! = 1.5");
  // The largest quad has no exact double, so this value shows that it reaches the cell without a
  // detour through floating point.
  Var("q² = 9223372036854775807");
  Var("s³ = 0.1");
  Var("WIDE w = \"wide\"");
  // Storing into an integer cuts the fraction off: 7.9 becomes 7 and not 8.
  Var("INT i = 7.9");
  // The list sets the length of a dynamic array, and its elements may be expressions: 1, 2 + 3 and
  // 4 give three elements.
  Var("a%[] = 1, 2 + 3, 4");
  Var("STRING e[] = ");  // an empty list
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(Variable("N%")->Cell->Int, 6);
  EXPECT_EQ(Variable("L&")->Cell->Int, -5);
  EXPECT_EQ(Variable("T$")->Cell->Str.Get(), "ab");
  EXPECT_EQ(Variable("F!")->Cell->Float, 1.5);
  EXPECT_EQ(Variable("Q²")->Cell->Quad, INT64_MAX);
  // Compared with the single 0.1f because the cell holds the value rounded to single precision,
  // which differs from the double 0.1.
  EXPECT_EQ(Variable("S³")->Cell->Single, 0.1f);
  EXPECT_EQ(Variable("W")->Cell->Wide, L"wide");
  EXPECT_EQ(Variable("I")->Cell->Int, 7);
  const TVarArr* a = Array("A%");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Count, 3);
  EXPECT_EQ(a->Storage->IntArr, (std::vector<int32_t>{1, 5, 4}));
  EXPECT_EQ(Array("E")->Count, 0);

  Var("x%, y% = 1");  // only the first name counts
  EXPECT_NE(Variable("X%"), nullptr);
  EXPECT_EQ(Variable("Y%"), nullptr);
}

TEST_F(EvalTest, VarErrors) {
  struct Case {
    const char* Args;
    int Error;
  } cases[] = {
      {"a% 5", Err::TooFewParams},        {"a%[3] = 1", Err::VarTypeNotForVar},
      {".x% = 1", Err::VarTypeNotForVar}, {"o# = 5", Err::OnlyNewAllowed},
      {"HASH h = 1", Err::BadVarName},    {"m#[] = 1", Err::DynamicAreaArray},
      {"x = 1", Err::VarTypeMissing},
  };
  for (const Case& c : cases) {
    ResetTables();
    Var(c.Args);
    EXPECT_EQ(ErrorNumber, c.Error) << c.Args;
    // A refused VAR must not leave a half-made entry in either table.
    EXPECT_EQ(VarCount + ArrayCount, 0) << c.Args;
  }
  ResetTables();
  Var("n% = 1");
  Var("n% = 2");
  EXPECT_EQ(ErrorNumber, Err::DeclaredTwice);
  // The duplicate is refused before the value is stored, so the first value survives.
  EXPECT_EQ(Variable("N%")->Cell->Int, 1);
}

TEST_F(EvalTest, LocalsHideGlobalsAcrossAFrame) {
  Var("x% = 1");
  Var("g$ = \"global\"");
  PushCallFrame(0);
  Var("x% = 2");  // the same name in a new frame is no duplicate
  EXPECT_EQ(ErrorNumber, 0);
  // The search runs from the newest entry down, so the local x% hides the global one.
  EXPECT_EQ(Eval("x%").IntValue, 2);
  EXPECT_EQ(Eval("g$").Text, "global");  // callers' variables stay readable

  // FindVariable takes its item out of the text it is given, so it needs a string it can change.
  std::string list = "g$";
  TFindeVar found;
  FindVariable(list, found);  // ... but not for the frame-bound lookups
  EXPECT_EQ(ErrorNumber, Err::VarNotDeclared);
  EXPECT_FALSE(VarDeclaredInFrame("G$"));
  EXPECT_TRUE(VarDeclaredInFrame("X%"));

  UndoCallFrameVariables();
  EXPECT_EQ(CallDepth, 0);
  // The local x% is gone with its frame, which leaves the global x% and g$.
  EXPECT_EQ(VarCount, 2);
  EXPECT_EQ(Eval("x%").IntValue, 1);
}

// Forty frames deep, locals of one name at every other level and of another
// type at every fifth: each lookup by name finds what a search from the
// newest entry down finds, the frame-bound ones only the current frame's,
// and every frame undone gives the older entries back.
TEST_F(EvalTest, LookupsByNameThroughManyFrames) {
  Var("n% = -1");
  Declare("FLOAT v");
  Declare("a%[1]");
  const int32_t globals = VarCount;
  for (int level = 1; level <= 40; ++level) {
    PushCallFrame(level % 3 == 0 ? 0 : 1);
    if (level % 2 == 0) Var("n% = " + std::to_string(level));
    if (level % 5 == 0) {
      Declare("INT v");
      Declare("a%[1]");
    }
    ASSERT_EQ(ErrorNumber, 0) << level;
    // The last even level so far is the newest one with its own n%: level 7 gives 6. Level 1 gives
    // 0, which means that just the global -1 is there.
    const int newestEven = level - level % 2;
    EXPECT_EQ(Eval("n%").IntValue, newestEven > 0 ? newestEven : -1) << level;
    // From level 5 on some frame has declared V as INT, which hides the global FLOAT.
    EXPECT_EQ(GetVarType("V"), level >= 5 ? '%' : '!') << level;
    EXPECT_TRUE(IsVarOfType("v", '!')) << level;  // the global beneath the locals
    EXPECT_EQ(VarDeclaredInFrame("N%"), level % 2 == 0) << level;
    EXPECT_EQ(ArrayDeclaredInFrame("A%"), level % 5 == 0) << level;
    std::string item = "n%";
    TFindeVar found;
    FindVariable(item, found);
    if (level % 2 == 0) {
      // Where the level divides by 10, V is declared after n% and takes the last place, so n%
      // stands one before VarCount; on the other even levels it is the last entry itself.
      EXPECT_EQ(found.Index, VarCount - (level % 5 == 0 ? 1 : 0)) << level;
    } else {
      EXPECT_EQ(ErrorNumber, Err::VarNotDeclared) << level;
      // The expected error has to go, or the assertion on the next level would stop the test.
      ErrorNumber = 0;
    }
  }
  // The frame's array handed back under another name: its name finds the
  // older array, which CLEAR reaches.
  const int32_t newest = FindArrayNewest("A%");
  // Level 40 divides by 5, so the newest A% belongs to the current frame. Renaming must take it
  // out of the chain of that name and start a new chain for "*".
  RenameArray(newest, "*");
  EXPECT_EQ(FindArrayNewest("A%"), newest - 1);
  EXPECT_EQ(FindArrayNewest("*"), newest);
  EXPECT_EQ(OlderArrayOfName(newest), 0);
  for (int level = 40; level >= 1; --level) {
    UndoCallFrameVariables();
    // After the undo the state is that of level - 1, so the expected values are worked out from
    // there.
    const int newestEven = (level - 1) - (level - 1) % 2;
    EXPECT_EQ(Eval("n%").IntValue, newestEven > 0 ? newestEven : -1) << level;
    EXPECT_EQ(GetVarType("v"), level - 1 >= 5 ? '%' : '!') << level;
  }
  EXPECT_EQ(VarCount, globals);
  // The renamed array still goes away with its frame, and the lookup of "A%" ends at the global
  // array, entry 1.
  EXPECT_EQ(FindArrayNewest("*"), 0);
  EXPECT_EQ(FindArrayNewest("A%"), 1);
  // A name the frames used, declared again where their entries stood.
  Declare("x%, n$");
  // n% and v hold entries 1 and 2; x% and n$ take 3 and 4, where locals of the frames stood. A
  // leftover link from those would lead to a wrong entry. Variables are looked up by the scrambled
  // name, arrays by the plain one.
  EXPECT_EQ(FindVarNewest(ScrambleName("N%")), 1);
  EXPECT_EQ(OlderVarOfName(1), 0);
}

TEST_F(EvalTest, FindVariableTakesListItems) {
  Declare("x%, y%, a$[]");
  std::string text = "x, y";
  TFindeVar found;
  LastItemFlag = 0;
  text = "x%, a$[3]";
  // The item and its comma are cut off the front of the text while the blank after the comma
  // stays. The flag stays 0 because another item follows.
  FindVariable(text, found);
  EXPECT_EQ(found.Name, "X%");
  EXPECT_EQ(found.TypeChar, '%');
  EXPECT_EQ(text, " a$[3]");
  EXPECT_EQ(LastItemFlag, 0);
  FindVariable(text, found);
  EXPECT_TRUE(found.IsArray);
  EXPECT_EQ(found.Name, "A$");
  // Index is the place in the array table, where a$ is entry 1; it is not the element 3 named in
  // the brackets.
  EXPECT_EQ(found.Index, 1);
  EXPECT_EQ(text, "");
  // With nothing left in the text, the item was the last one and the flag says so.
  EXPECT_EQ(LastItemFlag, 1);
  text = "y%,";  // the comma stays part of the name
  FindVariable(text, found);
  EXPECT_EQ(ErrorNumber, Err::VarNotDeclared);
  EXPECT_EQ(ErrorText, "Y%,");
}

TEST_F(EvalTest, AreaMemberReferences) {
  Declare("p#, r#[2], n%");
  EXPECT_TRUE(IsAreaMemberRef("p#.x%"));
  EXPECT_TRUE(IsAreaMemberRef("R#[1].name$"));
  EXPECT_TRUE(IsAreaMemberRef(".x!"));  // a member of the WITH object
  // The dot alone is not enough: n% is declared but no area, and q# has the right suffix but is
  // not declared.
  EXPECT_FALSE(IsAreaMemberRef("n%.x"));
  EXPECT_FALSE(IsAreaMemberRef("q#.x"));
  Eval("p#.x% + 1");  // members are read by the structures; until then none exists
  EXPECT_EQ(ErrorNumber, Err::VarNotDeclared);
  EXPECT_EQ(ErrorText, "P#.X%");
  Var("p#.x% = 1");
  EXPECT_EQ(ErrorNumber, Err::VarTypeNotForVar);
}

// Every name path upper-cases the same way, accented letters included.
TEST_F(EvalTest, NamesMatchWhateverTheCase) {
  Var("äöüéñ% = 3");
  Declare("STRING Größe");
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(Eval("ÄÖÜÉÑ%").IntValue, 3);
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(GetVarType("ÄöÜéÑ%"), '%');
  EXPECT_TRUE(IsVarOfType("GRÖSSE", '$') == false);  // ß has no capital form
  EXPECT_TRUE(IsVarOfType("grÖße", '$'));
  // The duplicate check compares upper-cased names as well, so this meets the äöüéñ% declared
  // above.
  Declare("ÄÖÜÉÑ%");
  EXPECT_EQ(ErrorNumber, Err::DeclaredTwice);
}

TEST_F(EvalTest, ParametersBindArgumentSlots) {
  // A slot holds one argument in several forms at once, and a parameter takes the form of its own
  // type: a% reads Int64 and gets 7, whatever Float says.
  params_.Slots[1].Int64 = 7;
  params_.Slots[1].Float = 7.9;
  params_.Slots[1].Text.Assign("7.9");
  for (int n = 2; n <= 6; ++n) {
    params_.Slots[n].Int64 = -3;
    params_.Slots[n].Float = 0.1;
    params_.Slots[n].Text.Assign("t");
    params_.Slots[n].WideText = L"w";
  }
  Declare("arr%[2]");
  // A whole array travels as its index in the array table, with the value type telling it apart
  // from a number.
  params_.Slots[7].Int64 = FindArrayNewest("ARR%");
  params_.Slots[7].ValueType = VT_WHOLEARRAY;
  // The frame has to be open before PARAMETERS runs, so that the parameters become its locals and
  // go away with it.
  PushCallFrame(0);
  Run(ParametersStatement, "PARAMETERS", "a%, s$, f!, QUAD q, SINGLE g, WIDE w, p%[]");
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_TRUE(StatementHandled);
  EXPECT_EQ(Variable("A%")->Cell->Int, 7);
  EXPECT_EQ(Variable("S$")->Cell->Str.Get(), "t");
  EXPECT_EQ(Variable("F!")->Cell->Float, 0.1);
  EXPECT_EQ(Variable("Q")->Cell->Quad, -3);
  EXPECT_EQ(Variable("G")->Cell->Single, 0.1f);
  EXPECT_EQ(Variable("W")->Cell->Wide, L"w");
  // The parameter array shares the caller's elements, resizes included.
  Array("P%")->Storage->IntArr[1] = 99;
  ResizeArrayStorage(*Array("P%"), 5);
  UndoCallFrameVariables();
  EXPECT_EQ(Eval("arr%[1]").IntValue, 99);
  // The storage was resized through P%, and the caller's array sees the new length after the
  // parameter is gone.
  EXPECT_EQ(GetArrayLength(*Array("ARR%")), 5);

  // Six fillers put the array parameter at slot 7, the one holding a whole array: p$[] has the
  // wrong type and p%[3] names a bound. x%[] meets slot 1, which holds a plain value, and the last
  // list has 16 names, one more than the limit.
  struct Case {
    const char* Args;
    int Error;
    const char* Detail;
  } cases[] = {
      {"x%, y%, z%, u%, v%, w%, p$[]", Err::WrongParamType, "P$[]"},
      {"x%, y%, z%, u%, v%, w%, p%[3]", Err::WrongParamType, "P%[3]"},
      {"x%[]", Err::WrongParamType, "X%[]"},
      {"a1%, a2%, a3%, a4%, a5%, a6%, a7%, a8%, a9%, b1%, b2%, b3%, b4%, b5%, b6%, b7%",
       Err::ParamCountRange, ""},
  };
  for (const Case& c : cases) {
    PushCallFrame(0);
    Run(ParametersStatement, "PARAMETERS", c.Args);
    EXPECT_EQ(ErrorNumber, c.Error) << c.Args;
    EXPECT_EQ(ErrorText, c.Detail) << c.Args;
    UndoCallFrameVariables();
  }
}

// The prepared list runs exactly as DECLARE and PARAMETERS run on their
// text, errors included, for every list it accepts; lists it refuses
// (arrays, item errors, hash items, more than 15 items for PARAMETERS) run
// the general way.
TEST_F(EvalTest, PreparedDeclarationsRunAsTheText) {
  for (int n = 1; n <= 15; ++n) {
    // Values differ by slot, so a parameter bound to the wrong one shows: slot 1 gives 1007 and
    // slot 2 gives 2007.
    params_.Slots[n].Int64 = n * 1000 + 7;
    params_.Slots[n].Float = n + 0.25;
    params_.Slots[n].Text.Assign("t" + std::to_string(n));
    params_.Slots[n].ValueType = VT_STRING;
    params_.Slots[n].AreaKind = 'b';
    params_.Slots[n].AreaSize = n;
  }
  // Declared in the frame before the statement: a parameter of that name is
  // error 147.
  const auto outcome = [&](bool prepared, bool parameters, const std::string& args) {
    // Both ways start from the same state: a new frame, taken% already declared and no error. The
    // frame is undone afterwards, so the second run does not meet the names of the first.
    PushCallFrame(0);
    const int32_t mark = VarCount;
    Declare("taken%");
    ErrorNumber = 0;
    StatementKeyword = parameters ? "PARAMETERS" : "DECLARE";
    StatementArgs = args;
    StatementHandled = false;
    // 7 is a value the parser does not set itself, which shows whether the flag was touched.
    LastItemFlag = 7;
    if (prepared) {
      TPreparedDeclarations p;
      PrepareDeclarations(p, args, parameters ? ParameterItemLimit : NoItemLimit);
      EXPECT_TRUE(p.Usable) << args;
      EXPECT_EQ(LastItemFlag, 7) << args;  // preparing leaves the flag alone
      // The slots are passed for PARAMETERS, which binds values; without them the variables are
      // just created, as DECLARE does.
      RunPreparedDeclarations(p, parameters ? &params_ : nullptr);
    } else if (parameters) {
      ParametersStatement(params_);
    } else {
      DeclareStatement(params_);
    }
    // taken% is entry mark + 1, so the statement's own variables start at mark + 2. The outcome is
    // read before the undo removes them.
    const TStatementOutcome o = TakeStatementOutcome(mark + 2);
    UndoCallFrameVariables();
    return o;
  };
  // Usable means that the list can be read ahead. Some of these still fail when run, because a
  // name met twice or already taken is found only then.
  const char* usable[] = {
      "a%",
      " a% , s$,f! ",
      "l&, QUAD q, SINGLE g, WIDE w, m#",
      "STRING a, b, INT c, d, e$",
      "a%, taken%, c$",
      "x$, y$, x$",
      "taken%",
      "a1%, a2%, a3%, a4%, a5%, a6%, a7%, a8%, a9%, b1%, b2%, b3%, b4%, b5%, b6%",
  };
  const char* const sixteen =
      "a1%, a2%, a3%, a4%, a5%, a6%, a7%, a8%, a9%, b1%, b2%, b3%, b4%, b5%, b6%, b7%";
  for (const bool parameters : {true, false}) {
    std::vector<std::string> lists(std::begin(usable), std::end(usable));
    if (!parameters) lists.push_back(sixteen);  // DECLARE takes any number
    for (const std::string& args : lists) {
      const TStatementOutcome general = outcome(false, parameters, args);
      const TStatementOutcome prepared = outcome(true, parameters, args);
      ExpectSameOutcome(prepared, general, args);
      EXPECT_TRUE(prepared.Handled) << args;
    }
  }
  // The outcome itself, for one list that stops half way.
  const TStatementOutcome stopped = outcome(true, true, "a%, taken%, c$");
  // A% was bound to slot 1 before TAKEN% stopped the list, and " c$" is left unread in the
  // arguments. LastItem stays 0 because an item was still to come.
  EXPECT_EQ(stopped.Vars, "A%:%=1007;");
  EXPECT_EQ(stopped.Error, Err::DeclaredTwice);
  EXPECT_EQ(stopped.Detail, "TAKEN%");
  EXPECT_EQ(stopped.LastItem, 0);
  EXPECT_EQ(stopped.Args, " c$");
  const TStatementOutcome declared = outcome(true, false, "STRING a, b, INT c, taken%");
  EXPECT_EQ(declared.Vars, "A:$=;B:$=;C:%=0;");
  EXPECT_EQ(declared.Error, Err::DeclaredTwice);
  // Here the duplicate is the final item, so the flag is 1 although the statement failed.
  EXPECT_EQ(declared.LastItem, 1);

  const char* refused[] = {
      "", "a%, ", ", a%", "a%, x", "INT", "a%, p%[]", "HASH h", "BYTE b",
  };
  // The runs above ended in errors, and the loop checks that preparing adds none.
  ErrorNumber = 0;
  for (const size_t limit : {ParameterItemLimit, NoItemLimit}) {
    for (const char* args : refused) {
      TPreparedDeclarations p;
      PrepareDeclarations(p, args, limit);
      EXPECT_FALSE(p.Usable) << args;
      EXPECT_EQ(ErrorNumber, 0) << args;  // preparing raises nothing
    }
  }
  TPreparedDeclarations tooMany;
  PrepareDeclarations(tooMany, sixteen, ParameterItemLimit);
  // The list that DECLARE accepts above is refused here because of the item limit alone.
  EXPECT_FALSE(tooMany.Usable);

  // Compiled code: type letters with "|".
  UseCodedExecutor(true);
  for (const bool parameters : {true, false}) {
    // A type letter carries over like a type word does: in "S|a,b,I|c,d%" b is still a string.
    for (const char* args : {"S|a,b,I|c,d%", "a%,L|h"}) {
      const TStatementOutcome general = outcome(false, parameters, args);
      const TStatementOutcome prepared = outcome(true, parameters, args);
      EXPECT_EQ(prepared.Vars, general.Vars) << args;
      EXPECT_EQ(prepared.Error, 0) << args;
      EXPECT_EQ(prepared.Args, general.Args) << args;
    }
  }
  UseCodedExecutor(false);
}

TEST_F(EvalTest, ClearResetsValues) {
  Var("t$ = \"x\"");
  Var("d%[] = 1, 2");
  Declare("s![1], a#");
  Array("S!")->Storage->DblArr[1] = 2.5;
  Run(ClearStatement, "CLEAR", "t$, d%[], s![]");
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_TRUE(StatementHandled);
  EXPECT_EQ(Variable("T$")->Cell->Str.Get(), "");
  // A dynamic array loses its elements, whereas the fixed s![1] keeps its two and has them set to
  // zero.
  EXPECT_EQ(Array("D%")->Count, 0);
  EXPECT_EQ(GetArrayLength(*Array("D%")), 0);
  EXPECT_EQ(GetArrayLength(*Array("S!")), 2);
  EXPECT_EQ(Array("S!")->Storage->DblArr[1], 0);
  Run(ClearStatement, "CLEAR", "nothing%");
  EXPECT_EQ(ErrorNumber, Err::VarNotDeclared);
  // An area without a block has nothing to clear, so this is an error and not a silent success.
  Run(ClearStatement, "CLEAR", "a#");
  EXPECT_EQ(ErrorNumber, Err::AreaNotDimensioned);
}

TEST_F(EvalTest, HiddenListsAndTypeWords) {
  DeclareDynArray("_SYSLIST$", '$');
  EXPECT_EQ(ErrorNumber, 0);
  DeclareDynArray("_SYSLIST$", '$');
  EXPECT_EQ(ErrorNumber, Err::DeclaredTwice);
  ErrorNumber = 0;
  DeclareDynArray("_SYSLIST#", '#');
  EXPECT_EQ(ErrorNumber, Err::DynamicAreaArray);
  // The refused area array leaves no entry, while the string list of the same base name stays.
  EXPECT_EQ(FindArrayNewest("_SYSLIST#"), 0);

  std::string text = "quad 1, 2";
  ErrorNumber = 0;
  EXPECT_EQ(ParseTypeWord(text), '\xB2');
  // The word is removed together with the blank after it, so the caller goes on at the value.
  EXPECT_EQ(text, "1, 2");
  text = "bogus 1";
  EXPECT_EQ(ParseTypeWord(text), ' ');
  EXPECT_EQ(ErrorNumber, Err::BadVarType);
  ErrorNumber = 0;
  // A type word with nothing behind it has no item to apply to, hence the error about the name.
  text = "STRING";
  ParseTypeWord(text);
  EXPECT_EQ(ErrorNumber, Err::BadVarName);
}

// A type word as each spelling writes it: a word and a blank in source text,
// a type letter and "|" in coded text.
TEST_F(EvalTest, TypeWordsInEitherSpelling) {
  // Rest shows how far the parser got: a text in the wrong spelling stays whole, while an unknown
  // letter is taken off with its "|". Coded letters are matched in their exact case, so "q|1"
  // fails although the word "quad" may be lower case.
  struct Case {
    bool Coded;
    const char* Text;
    char Type;
    const char* Rest;
    int Error;
  } cases[] = {
      {false, "quad 1, 2", TypeChar::Quad, "1, 2", 0},
      {false, "Q|1", TypeChar::None, "Q|1", Err::BadVarName},
      {true, "Q|1,2", TypeChar::Quad, "1,2", 0},
      {true, "I|5", TypeChar::Int, "5", 0},
      {true, "W|\"a b\"", TypeChar::Wide, "\"a b\"", 0},
      {true, "quad 1", TypeChar::None, "quad 1", Err::BadVarName},
      {true, "X|1", TypeChar::None, "1", Err::BadVarType},
      {true, "q|1", TypeChar::None, "1", Err::BadVarType},
  };
  for (const Case& c : cases) {
    // The executor kind decides which spelling is read, so it is switched before the parse; the
    // last line of the test puts source text back for later tests.
    UseCodedExecutor(c.Coded);
    std::string text = c.Text;
    ErrorNumber = 0;
    EXPECT_EQ(ParseTypeWord(text), c.Type) << c.Text;
    EXPECT_EQ(text, c.Rest) << c.Text;
    EXPECT_EQ(ErrorNumber, c.Error) << c.Text;
  }
  UseCodedExecutor(false);
}

}  // namespace
