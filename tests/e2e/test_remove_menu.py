"""The real program under Wine: the item tree's context menu. With nothing
installed in the folder no node is bold, and the menu's Remove is grayed
and does nothing."""
import os
import unittest

from harness import REMOVE_CAPTION, Mirrors, assert_exited_cleanly, sample_catalogue, started


class RemoveMenuTest(unittest.TestCase):
    def setUp(self):
        mirrors = Mirrors(sample_catalogue())
        self.addCleanup(mirrors.stop)
        self.run_ = started(self)

    def keep(self, name):
        shots = os.environ.get("TAVRIN_SCREENSHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            self.run_.screenshot(os.path.join(shots, name))

    def assert_grayed_remove(self, menu):
        self.assertIsNotNone(menu, self.run_.state())
        self.assertEqual(len(menu), 1, menu)
        text, enabled = menu[0]
        # Wine does not let another process read a menu's text; it is read where it can be.
        if text:
            self.assertEqual(text, "Remove")
        self.assertFalse(enabled, menu)

    def test_remove_is_grayed_for_an_item_not_installed(self):
        run = self.run_
        self.assertEqual(run.bold_items(), [])
        tree = run.tree()
        for mouse in (False, True):
            with self.subTest(mouse=mouse):
                self.assert_grayed_remove(run.item_menu("CPMA", mouse=mouse))
                self.keep("remove_menu%s.png" % ("_mouse" if mouse else ""))
                self.assertTrue(run.menu_key("escape"), run.state())
        # Chosen anyway, the grayed item asks nothing and removes nothing.
        self.assert_grayed_remove(run.item_menu("Default config"))
        self.assertTrue(run.menu_key("choose"), run.state())
        self.assertEqual(run.driver("wait-window", "2", title=REMOVE_CAPTION)[0], 1, "a question came")
        self.assertTrue(run.wait_unlocked(5))
        self.assertEqual(run.tree(), tree)
        assert_exited_cleanly(self, run)

    def test_no_menu_opens_while_a_box_holds_the_window(self):
        run = self.run_
        self.assertEqual(run.driver("click", "About")[0], 0)
        self.assertEqual(run.driver("wait-window", "10", title="Tavrin 2")[0], 0)
        self.assertIsNone(run.item_menu("CPMA"))
        self.assertEqual(run.driver("click", "Ok", title="Tavrin 2")[0], 0)
        self.assertEqual(run.driver("gone", "10", title="Tavrin 2")[0], 0)
        assert_exited_cleanly(self, run)


if __name__ == "__main__":
    unittest.main()
