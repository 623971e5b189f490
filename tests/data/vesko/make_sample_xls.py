#!/usr/bin/env python3
"""Writes sample.xls, the Excel 97-2003 workbook the data-source tests read (needs python3-xlwt)."""
import os
import xlwt

book = xlwt.Workbook(encoding="utf-8")
people = book.add_sheet("People")
for col, name in enumerate(["Name", "Age", "City"]):
    people.write(0, col, name)
rows = [("Ann", 34, "Oslo"), ("Bob", 27.5, "\u5317\u4eac"), ("Cid", 41, "")]
for r, row in enumerate(rows, start=1):
    for col, value in enumerate(row):
        if value != "":
            people.write(r, col, value)
book.add_sheet("Empty")
orders = book.add_sheet("Orders")
orders.write(0, 0, "Name")
orders.write(0, 1, "Item")
orders.write(1, 0, "Ann")
orders.write(1, 1, "Pen")
book.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "sample.xls"))
